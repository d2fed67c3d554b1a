/*
 * Stretches a command's phase through the form's step watch: the constructor sets it, each
 * matching step sleeps until the condition holds, and the destructor clears it.
 */
#include "tests/window/HeldSteps.h"

#include <chrono>
#include <thread>
#include <utility>

#include "app/CommandPump.h"
#include "app/Unit1.h"
#include "memo/WindowEvents.h"

namespace bytrow::test {

void HoldStep()
{
    std::this_thread::sleep_for(std::chrono::nanoseconds(WindowEvents::EveryNs));
}

HeldSteps::HeldSteps(TForm1& form, QString phase, std::function<bool()> until) : form_(form)
{
    form_.SetStepWatch([phase = std::move(phase), until = std::move(until)](const QString& now) {
        // `until` is asked only in a matching phase, and again at each step.
        if ((phase.isEmpty() || now == phase) && !until()) {
            HoldStep();
            return true;
        }
        return false;
    });
}

HeldSteps::~HeldSteps()
{
    form_.SetStepWatch({});
}

} // namespace bytrow::test
