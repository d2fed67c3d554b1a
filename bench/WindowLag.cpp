// How long each command keeps the real window busy, and the longest stretch
// in that time during which the window does not handle its events, on a real
// X display with a window manager (bench/lag.sh runs it under Xvfb and
// openbox, once as it is and once with an accessibility client listening).
//
//   window_lag [--tsv FILE]   every input, each in a process of its own, then
//                             one table; --tsv also writes the rows to FILE
//   window_lag --case NAME    one input in this process: "row" and "info"
//                             lines, tab-separated (what the first form reads),
//                             and "stretch_at" lines: where each row's longest
//                             stretch began and ended, in ns of the monotonic
//                             clock, to find it in a profile
//                             (perf record -k CLOCK_MONOTONIC)
//
// For each input a fresh TForm1 is shown, a.txt is written into a scratch
// directory, and the commands' buttons are clicked one after the other: each
// as soon as the window has been idle for a while after the one before, or,
// where the input says so, a second after the one before has returned. After
// the load of the one long line, a key is typed in the middle of it. Then,
// for the long line in either memo and for 100 MB of values in Memo1, what a
// person does in a memo, each a step of its own: the keys that move and
// select, a key typed, a click, a drag, a wheel turned down (and sideways in
// Memo2), clicks on the scroll bars and their thumbs dragged, Select All and
// Delete from the context menu, Ctrl+C, Undo and Redo, and a paste of 20 MB.
// "clipboard-64mb" pastes 64 MB of values into Memo2, copies them there,
// pastes them into Memo1, cuts them from Memo2 and drops 64 MB more on it.
// "rounds-100mb" clicks the four buttons five times over and notes the
// process's resident memory after each, and its peak during each.
// "commands-N" (bench/lag.sh --commands, which times xxd beside them; run only
// when LAG_CASES names them) load N values and click the four buttons in a
// round to lead in, LAG_ROUNDS rounds one right after the other and as many
// with the window idle LAG_COLD_S seconds before each button, the memos
// emptied and their undo histories forgotten before each round's load.
//
// What is measured, inside the program, from the event dispatcher:
//   work      from the click until the window is idle again: the dispatcher
//             has blocked with nothing to do for LAG_QUIET_MS. The memo
//             goes on laying out its rows in idle slices after a command;
//             that counts, up to the last work before the quiet. The caret
//             does not blink (cursor flash time 0): its blink is no work.
//   stretch   the longest time between two consecutive looks at the events:
//             the dispatcher's awake and aboutToBlock signals. The time it
//             then spends blocked waiting for something to happen is not a
//             stretch without events (the window answers at once), so a
//             blocked wait ends at the first event delivered after it (or at
//             awake). Before a wait, the glib dispatcher sends aboutToBlock
//             and only sends awake after it has dispatched what woke it, so
//             without that the stretches would include idle time.
//   raw       the same without taking out the blocked waits (for comparison).
//   progress  how many times a progress box (QProgressDialog) showed; it is
//             never cancelled.
//   memory    for the inputs that note it: the process's resident memory
//             after the step, its peak during the step (VmHWM, started
//             again from the resident memory at the click through
//             /proc/self/clear_refs), the resident memory before the first
//             click and the text the memos hold after the step.
//   shown     for a key: from the key until the window next looks at its
//             events after the first paint of the memo with the key's byte
//             in its text (the paint is on the screen by then), and the
//             longest stretch in that time.
// The information box of "Sqve B.bin" and any failure box are closed by their
// button as soon as they show; a failure's text is noted.
//
// A click is a mouse press and release at the button's centre, delivered as
// input from the display is, from a call posted to the window's thread at
// the time of the click: it is handled when the window next looks at its
// events. Each command runs once.
//
// The key: the memo gets the focus and the caret goes to the middle of its
// text (TMemo::SetCaret), both on the window's thread; once the window is
// idle again, a press and release of "x" is delivered to the memo as input
// from the display is, from a call posted at the time of the key.
//
// Environment:
//   LAG_CAP_S     seconds a command may run before it is cut and reported as
//                 "> N s" (default 150)
//   LAG_QUIET_MS  idle time that ends a command's work (default 300)
//   LAG_CASES     comma-separated names of the inputs to run (default all
//                 but the last three):
//                 hex-819200, hex-3276800, hex-33554432, plain-hex-1mb,
//                 random-20mb, line-20mb, line-20mb-memo2,
//                 hex-33554432-memo1, clipboard-64mb, rounds-100mb,
//                 commands-819200, commands-33554432, commands-134217728
//   LAG_ROUNDS    the rounds of each kind of "commands-N" (default 5)
//   LAG_COLD_S    the seconds of idle before each button in their cold
//                 rounds (default 4)
//
// Its parts, in bench/lag/: the inputs and the steps they take (LagInputs),
// the watch of the event dispatcher (EventWatch), the sequencer that clicks
// through one input's steps and reads the figures (Sequencer), and the
// runner of every input in a process of its own (ProcessRunner).

#include <exception>
#include <iostream>
#include <string>

#include "conversions/Exception.h"
#include "lag/LagInputs.h"
#include "lag/ProcessRunner.h"
#include "lag/Sequencer.h"

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::string(argv[1]) == "--case") {
            for (const auto& input : bytrow::lag::Inputs())
                if (input.name == std::string(argv[2]))
                    return bytrow::lag::RunInput(argc, argv, input);
            std::cerr << "window_lag: no input named " << argv[2] << '\n';
            return 2;
        }
        if (argc == 1)
            return bytrow::lag::RunAll("");
        if (argc == 3 && std::string(argv[1]) == "--tsv")
            return bytrow::lag::RunAll(argv[2]);
        std::cerr << "usage: window_lag [--tsv FILE] | window_lag --case NAME\n";
        return 2;
    } catch (const bytrow::Exception& failure) {
        std::cerr << "window_lag: " << failure.Message() << '\n';
    } catch (const std::exception& failure) {
        std::cerr << "window_lag: " << failure.what() << '\n';
    }
    return 1;
}
