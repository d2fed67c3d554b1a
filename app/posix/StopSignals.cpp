#include "app/StopSignals.h"

#include <array>
#include <cerrno>
#include <csignal>

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace bytrow {

namespace {

constexpr std::array<int, 3> Requests{SIGTERM, SIGINT, SIGHUP};

// The pipe's end the handler writes to: a signal may come on any thread, and
// a handler may do little more than write a byte.
int wakeUp = -1;

extern "C" void NoteRequest(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeUp, &byte, 1);
    errno = saved;
}

} // namespace

struct StopSignals::State {
    std::function<void()> close;
    std::array<int, 2> pipe{-1, -1};
    std::array<struct sigaction, Requests.size()> previous{};
    std::array<bool, Requests.size()> ignored{};
    std::unique_ptr<QSocketNotifier> notifier;
};

StopSignals::StopSignals(std::function<void()> close) : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.close = std::move(close);
    if (::pipe2(s.pipe.data(), O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    wakeUp = s.pipe[1];
    s.notifier = std::make_unique<QSocketNotifier>(s.pipe[0], QSocketNotifier::Read);
    QObject::connect(s.notifier.get(), &QSocketNotifier::activated, s.notifier.get(), [this] {
        State& state = *state_;
        char bytes[64];
        while (::read(state.pipe[0], bytes, sizeof bytes) > 0) {}
        state.close();
    });
    for (std::size_t i = 0; i < Requests.size(); ++i) {
        // A signal ignored when the program started stays ignored: nohup
        // keeps SIGHUP from it, a shell SIGINT from a job it started in the
        // background.
        if (::sigaction(Requests[i], nullptr, &s.previous[i]) == 0 && s.previous[i].sa_handler == SIG_IGN) {
            s.ignored[i] = true;
            continue;
        }
        struct sigaction take {};
        take.sa_handler = NoteRequest;
        sigemptyset(&take.sa_mask);
        // Calls the signal interrupts go on; those the program waits in are
        // made again anyway.
        take.sa_flags = SA_RESTART;
        ::sigaction(Requests[i], &take, &s.previous[i]);
    }
}

StopSignals::~StopSignals()
{
    State& s = *state_;
    if (s.pipe[0] < 0)
        return;
    for (std::size_t i = 0; i < Requests.size(); ++i) {
        if (!s.ignored[i])
            ::sigaction(Requests[i], &s.previous[i], nullptr);
    }
    wakeUp = -1;
    s.notifier.reset();
    ::close(s.pipe[0]);
    ::close(s.pipe[1]);
}

} // namespace bytrow
