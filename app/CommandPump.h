#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include "conversions/PacedStep.h"
#include "conversions/Step.h"

class QProgressDialog;
class QWidget;

namespace bytrow {

// The events of the window while one command runs. Its steps, called
// between the pieces of the command's work, let the window repaint and
// answer every WindowEvents::EveryNs. Input waits until the command ends, unless
// the step of a phase that takes input is running (the bytes of "Sqve
// B.bin", where other commands may run in the middle). Once the command has
// run for the delay it was made with (`showAfterMs`), one progress box with
// Cancel shows, saying what the command is doing; it holds the window while
// the phase takes no input. Cancel, or the window being closed, makes the
// step that handled them throw EAbort.
class CommandPump {
public:
    // Runs at every step with the text of its phase; true has the events
    // handled at that step (see TForm1::SetStepWatch).
    using StepWatch = std::function<bool(const QString& phase)>;

    // `closing` is the window's flag, set once it has been closed; the box
    // shows once the command has run for `showAfterMs`.
    CommandPump(QWidget* window, const bool& closing, qint64 showAfterMs, StepWatch watch = {});
    CommandPump(const CommandPump&) = delete;
    CommandPump& operator=(const CommandPump&) = delete;
    ~CommandPump();

    // A step of the phase `label`: the text the box shows while it runs.
    // A phase that takes input lets the window take it and run other
    // commands, and its box does not hold the window.
    Step Phase(QString label, bool takesInput = false);
    // The same for a step looked at very often (after each byte): it runs
    // only when it has something to do (the clock ticked, a watch, the first
    // look, the clock to wind), told by an inline look at a flag.
    PacedStep PacedPhase(QString label, bool takesInput = false);

    // The command's work is over: the box goes before the command tells
    // its result.
    void Done();

    // Whether the clock has ticked since a step last read it, and whether a
    // step has wound it for its next tick: a test of the steps' pace waits
    // for the clock instead of guessing how long it takes.
    bool Ticked() const { return tick_.load(std::memory_order_relaxed); }
    bool ClockWound() const { return wound_.load(std::memory_order_relaxed); }

private:
    struct PhaseOf {
        QString label;
        bool takesInput;
    };
    void Run(const PhaseOf& phase);
    void HandleEvents(const PhaseOf& phase);
    void ShowBox(const PhaseOf& phase);

    QWidget* window_;
    const bool& closing_;
    const qint64 showAfterMs_;
    const StepWatch watch_;
    QElapsedTimer started_;
    QElapsedTimer sinceEvents_;
    // Steps left before the first look of a phase that takes input.
    unsigned untilFirstLook_ = 0;
    const PhaseOf* current_ = nullptr;
    bool cancelled_ = false;
    // Parented to the window; deleted when the command ends.
    QPointer<QProgressDialog> box_;
    // Wakes the clock's thread for one Tick; it sleeps while no step runs
    // (between the phases, while a box of the command waits for the user).
    void WindClock();

    // The clock's thread: sleeps until wound, ticks once, sleeps again.
    void Clock();

    // Set every Tick by the clock's thread: a step reads the clock only
    // then, however fast or slow the steps come.
    std::atomic<bool> tick_{false};
    // Set by a step when it finds the clock asleep, cleared by the clock
    // once it has ticked.
    std::atomic<bool> wound_{false};
    // Whether the next step has anything to do: set by the clock's tick, and
    // kept set by a step that must run again at the next one.
    std::atomic<bool> due_{true};
    // The clock's sleep and its end wait on a flag under the mutex with a
    // plain condition variable: a notify that comes before the wait is never
    // lost (the atomic waits of some C++ libraries, stop tokens' among them,
    // can lose it where the system has no futex, MinGW's).
    std::mutex clockMutex_;
    std::condition_variable clockWake_;
    bool clockStops_ = false;
    // Last, so it starts once everything it touches is there.
    std::thread clock_;
};

} // namespace bytrow
