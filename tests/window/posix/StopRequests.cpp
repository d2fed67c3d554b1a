#include "tests/window/StopRequests.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <QGuiApplication>

#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "app/Unit1.h"

namespace bytrow::test {

namespace {

std::function<bool(TForm1&)> Signal(int signal)
{
    return [signal](TForm1&) { return ::kill(::getpid(), signal) == 0; };
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// What a window manager sends for the close button or Alt+F4.
bool WindowManagerClose(TForm1& form)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* const connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(form.winId());
    event.type = Atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
    return true;
}

} // namespace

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
