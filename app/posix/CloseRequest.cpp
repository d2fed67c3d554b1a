#include "app/CloseRequest.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

// X11: a window manager asks a window to close with a client message of the
// WM_PROTOCOLS kind that names WM_DELETE_WINDOW.

namespace bytrow {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

struct CloseAtoms {
    xcb_atom_t protocols;
    xcb_atom_t deleteWindow;
};

const CloseAtoms& Atoms()
{
    static const CloseAtoms atoms = [] {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* const connection = x11 != nullptr ? x11->connection() : nullptr;
        if (connection == nullptr)
            return CloseAtoms{XCB_ATOM_NONE, XCB_ATOM_NONE};
        return CloseAtoms{Atom(connection, "WM_PROTOCOLS"), Atom(connection, "WM_DELETE_WINDOW")};
    }();
    return atoms;
}

} // namespace

bool IsCloseRequest(const QByteArray& eventType, const void* message)
{
    if (eventType != "xcb_generic_event_t" || message == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32)
        return false;
    const CloseAtoms& atoms = Atoms();
    return atoms.protocols != XCB_ATOM_NONE && client->type == atoms.protocols
        && client->data.data32[0] == atoms.deleteWindow;
}

} // namespace bytrow
