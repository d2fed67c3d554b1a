#pragma once

#include <csignal>

namespace bytrow {

// While it lives, a write of this thread fails instead of ending the program
// with a signal: to a pipe whose reader has gone with EPIPE (not SIGPIPE),
// past the file size limit set on the process with EFBIG (not SIGXFSZ).
class NoWriteSignals {
public:
    NoWriteSignals();
    NoWriteSignals(const NoWriteSignals&) = delete;
    NoWriteSignals& operator=(const NoWriteSignals&) = delete;
    ~NoWriteSignals();

private:
    sigset_t signals_{};
    sigset_t takenBack_{};
    sigset_t previous_{};
};

} // namespace bytrow
