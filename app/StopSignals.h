#pragma once

#include <functional>
#include <memory>

namespace bytrow {

// While it lives, a request from outside to end the program is taken as a
// click on the window's close button: `close` runs on the window's thread,
// from its event loop, and a command under way ends as it does then (a save
// is taken back, or finished where it is past the point of no return or
// overwriting in place), before the program ends.
//
// POSIX: SIGTERM (kill), SIGINT (Ctrl+C in the terminal it was started from)
// and SIGHUP (that terminal closing); one that was ignored when the program
// started (nohup, a job a shell started in the background) stays ignored. Windows sends a program with windows a
// close message for that (taskkill without /F, the end of a session), which
// reaches the window as its close button does: nothing is set up there.
class StopSignals {
public:
    explicit StopSignals(std::function<void()> close);
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace bytrow
