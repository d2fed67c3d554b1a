#include "app/CloseRequest.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include "app/posix/XServer.h"

// X11: a window manager asks a window to close with a client message of the
// WM_PROTOCOLS kind that names WM_DELETE_WINDOW.

namespace bytrow {

namespace {

struct CloseAtoms {
    xcb_atom_t protocols;
    xcb_atom_t deleteWindow;
};

const CloseAtoms& Atoms()
{
    static const CloseAtoms atoms = [] {
        xcb_connection_t* const connection = XConnection();
        return CloseAtoms{XAtom(connection, "WM_PROTOCOLS"), XAtom(connection, "WM_DELETE_WINDOW")};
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
