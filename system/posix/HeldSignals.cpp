#include "system/HeldSignals.h"

#include <array>
#include <csignal>
#include <mutex>

#include <signal.h>

namespace bytrow {

namespace {

// The requests to end the program that are held.
constexpr std::array<int, 3> Held{SIGTERM, SIGINT, SIGHUP};

// Which of them came while held; set by the handler, which may run on any
// thread.
volatile std::sig_atomic_t arrived[Held.size()] = {};

extern "C" void NoteArrival(int signal)
{
    for (std::size_t i = 0; i < Held.size(); ++i) {
        if (Held[i] == signal)
            arrived[i] = 1;
    }
}

// Held for as long as any HeldSignals lives, whichever thread made it.
std::mutex holders;
int holding = 0;
// The signals whose handling was changed by the first holder.
std::array<bool, Held.size()> changed{};

} // namespace

HeldSignals::HeldSignals()
{
    const std::lock_guard lock(holders);
    if (holding++ != 0)
        return;
    for (std::size_t i = 0; i < Held.size(); ++i) {
        arrived[i] = 0;
        struct sigaction now {};
        // Only a signal that would end the program: one the program takes
        // itself, or ignores, is left as it is.
        changed[i] = ::sigaction(Held[i], nullptr, &now) == 0 && now.sa_handler == SIG_DFL;
        if (!changed[i])
            continue;
        struct sigaction note {};
        note.sa_handler = NoteArrival;
        sigemptyset(&note.sa_mask);
        note.sa_flags = SA_RESTART;
        ::sigaction(Held[i], &note, nullptr);
    }
}

HeldSignals::~HeldSignals()
{
    const std::lock_guard lock(holders);
    if (--holding != 0)
        return;
    for (std::size_t i = 0; i < Held.size(); ++i) {
        if (!changed[i])
            continue;
        struct sigaction usual {};
        usual.sa_handler = SIG_DFL;
        sigemptyset(&usual.sa_mask);
        ::sigaction(Held[i], &usual, nullptr);
        // What was asked for happens now: the program ends.
        if (arrived[i] != 0)
            ::raise(Held[i]);
    }
}

bool HeldSignals::Arrived() const
{
    for (std::size_t i = 0; i < Held.size(); ++i) {
        if (changed[i] && arrived[i] != 0)
            return true;
    }
    return false;
}

} // namespace bytrow
