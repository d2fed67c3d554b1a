#include "system/posix/NoWriteSignals.h"

#include <ctime>
#include <initializer_list>

#include <pthread.h>

namespace bytrow {

NoWriteSignals::NoWriteSignals()
{
    sigemptyset(&signals_);
    sigemptyset(&takenBack_);
    sigset_t pending;
    sigpending(&pending);
    for (const int signal : {SIGPIPE, SIGXFSZ}) {
        sigaddset(&signals_, signal);
        if (sigismember(&pending, signal) != 1)
            sigaddset(&takenBack_, signal);
    }
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
}

NoWriteSignals::~NoWriteSignals()
{
    // Take back the signals our writes raised before they are let through;
    // one that was pending already is not ours.
    const timespec now{};
    while (sigtimedwait(&takenBack_, nullptr, &now) > 0) {}
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace bytrow
