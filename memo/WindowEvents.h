#pragma once

#include <cstdint>

#include "conversions/Step.h"

namespace bytrow {

// The window's events during a long piece of work, one clock for all of it:
// the commands' steps (CommandPump), the memo's long work (TMemoWork), its
// stepped layout and what a screen reader is told of a big change
// (TMemoNotices) handle them every EveryMs, here and nowhere else.
class WindowEvents {
public:
    // How often long work handles the window's events.
    static constexpr std::int64_t EveryMs = 10;
    static constexpr std::int64_t EveryNs = EveryMs * 1'000'000;

    // Handles the events waiting: with the user's input, or without it (it
    // waits until the work ends).
    static void Handle(bool input);
    // A step that handles them, input left waiting, every EveryMs between
    // the pieces of a piece of work.
    static Step Between();
};

} // namespace bytrow
