#pragma once

namespace bytrow {

// While it lives, a request to end the program from outside (POSIX: SIGTERM,
// SIGINT, SIGHUP with nothing else set up to take them) waits: the program
// ends once it goes, not in the middle of what it holds them for (a file
// being overwritten in place). A program that takes these requests itself
// (the window closes on them) keeps doing so. Windows sends no such
// requests to a program of this kind: nothing is held there.
class HeldSignals {
public:
    HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    ~HeldSignals();

    // Whether a request to end the program has come while held: it ends
    // once this goes.
    bool Arrived() const;
};

} // namespace bytrow
