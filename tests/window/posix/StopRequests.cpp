/*
 * Makes the stop requests the window tests send on POSIX: signals to the test's own process, and a
 * close message through the X server. A request gives false when kill fails or there is no X
 * connection. A guard takes over the signals while it lives; without it, a signal left at its
 * default would end the test process.
 */
#include "tests/window/StopRequests.h"

#include <csignal>

#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "app/Application.h"
#include "app/StopSignals.h"
#include "app/Unit1.h"
#include "app/posix/XServer.h"

namespace bytrow::test {

namespace {

std::function<bool(TForm1&)> Signal(int signal)
{
    return [signal](TForm1&) { return ::kill(::getpid(), signal) == 0; };
}

// What a window manager sends for the close button or Alt+F4.
bool WindowManagerClose(TForm1& form)
{
    xcb_connection_t* const connection = XConnection();
    if (connection == nullptr)
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(form.winId());
    event.type = XAtom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = XAtom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // An empty event mask sends the event to the client that created the window, whatever events
    // it selected.
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
    return true;
}

} // namespace

struct StopSignalsAsAtAPlainStart::Found {
    static constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction was[3]{};
    std::unique_ptr<StopSignals> stop;
};

StopSignalsAsAtAPlainStart::StopSignalsAsAtAPlainStart() : found_(std::make_unique<Found>())
{
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    for (int i = 0; i < 3; ++i)
        ::sigaction(Found::Signals[i], &plain, &found_->was[i]);
    // Comes after the loop: StopSignals leaves alone a signal it finds ignored, such as SIGHUP
    // under nohup.
    found_->stop = std::make_unique<StopSignals>(EndTheProgram);
}

StopSignalsAsAtAPlainStart::~StopSignalsAsAtAPlainStart()
{
    // Goes first: StopSignals puts back the defaults it found, which would otherwise overwrite the
    // actions restored below.
    found_->stop.reset();
    for (int i = 0; i < 3; ++i)
        ::sigaction(Found::Signals[i], &found_->was[i], nullptr);
}

std::vector<StopRequest> StopRequests()
{
    return {
        {{"Terminate"}, Signal(SIGTERM), false},
        {{"Interrupt"}, Signal(SIGINT), false},
        {{"HangUp"}, Signal(SIGHUP), false},
        {{"WindowManagerClose"}, WindowManagerClose, true},
    };
}

} // namespace bytrow::test
