#pragma once

#include <functional>
#include <string>
#include <vector>

class QPushButton;

namespace bytrow {
class TForm1;
}

// The inputs of window_lag: what each one loads as a.txt and the steps it
// takes on the window, the four buttons clicked and what a person does in a
// memo (see WindowLag.cpp).
namespace bytrow::lag {

// The four buttons, a key typed in the middle of Memo1's text, and what a
// person does in a memo (an Act).
enum class Command { Load, Rows, SaveText, SaveBinary, Key, Act };

const char* CommandLabel(Command command);

// The longest a typed key may take to show.
constexpr double KeyShownLimitMs = 50;

// What a person does on the window, run on the window's thread and
// delivered as input from the display is.
using Act = std::function<void(TForm1&)>;

struct Step {
    Command command;
    // Clicked a second after the step before has returned, busy or not;
    // otherwise once the window is idle after it.
    bool secondAfterPrevious = false;
    // For Command::Act: its name and what it does.
    std::string label{};
    Act act{};
    // Done before the step, on the window's thread, and not measured (the
    // clipboard filled by another program, say); the window is idle after.
    Act prepare{};
    // Seconds the window is left idle before the step, once it is idle
    // after the one before and after `prepare`: memory freed that long ago
    // is cold on the machines measured.
    double pauseBeforeS = 0;
};

// The step's name in the rows.
std::string StepLabel(const Step& step);

struct Input {
    const char* name;
    const char* label;
    std::function<std::string()> text;
    std::vector<Step> steps;
    // Each row notes how much memory the process holds after the step, its
    // peak during the step, what it held before the first click, and how
    // much text the memos hold.
    bool notesMemory = false;
    // Run only when LAG_CASES names it, not among every input.
    bool byNameOnly = false;
};

// Every input, in the order they run.
const std::vector<Input>& Inputs();

// The button of a command; none for a key or an act.
QPushButton* ButtonOf(TForm1& form, Command command);

// A left click in the middle of the button, delivered as input from the
// display is (so the button takes the focus on the press, as it does under
// the mouse). Returns once the button's command has returned.
void Click(QPushButton& button);

} // namespace bytrow::lag
