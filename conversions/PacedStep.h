#pragma once

#include <atomic>
#include <concepts>
#include <type_traits>
#include <utility>

#include "conversions/Step.h"

namespace bytrow {

class PacedStep;

// What a step can be made of: anything a Step holds but a PacedStep.
template <class Run>
concept StepLike = !std::same_as<std::remove_cvref_t<Run>, PacedStep> && std::constructible_from<Step, Run>;

// A step that work runs very often (after each byte): an inline look at a
// flag the step's owner sets whenever the step has something to do, and a
// call of the step only then. Without a flag the step runs every time.
class PacedStep {
public:
    PacedStep() = default;
    // Any callable a Step holds (a PacedStep itself is copied, not wrapped).
    template <StepLike Run>
    PacedStep(Run run, const std::atomic<bool>* due = nullptr) : step_(std::move(run))
                                                               , due_(due)
    {
    }

    explicit operator bool() const { return static_cast<bool>(step_); }

    // Runs the step when it is due; true when it ran (it may have changed
    // what the work reads). May throw what the step throws.
    bool operator()() const
    {
        if (!step_ || (due_ != nullptr && !due_->load(std::memory_order_relaxed)))
            return false;
        step_();
        return true;
    }

private:
    Step step_;
    const std::atomic<bool>* due_ = nullptr;
};

} // namespace bytrow
