#pragma once

#include <functional>

#include <QString>

namespace bytrow {
class TForm1;
}

namespace bytrow::test {

// Holds one step of a command for as long as the command waits between two
// looks at the window's events; the watch that holds it then has the
// command handle its events at that step (true), however fast the machine
// is, so a box due by then shows.
void HoldStep();

// Holds every step of the phase `phase` of the window's commands (of every
// phase when it is empty) while `until` is false (TForm1::SetStepWatch): the
// phase lasts until what a test waits for in its middle has happened, on a
// fast machine as on a slow one. The watch goes with the hold.
class HeldSteps {
public:
    HeldSteps(TForm1& form, QString phase, std::function<bool()> until);
    ~HeldSteps();
    HeldSteps(const HeldSteps&) = delete;
    HeldSteps& operator=(const HeldSteps&) = delete;

private:
    TForm1& form_;
};

} // namespace bytrow::test
