#include "app/WindowFrame.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>

#include <xcb/xcb.h>

#include "app/posix/XServer.h"

// The X11 side: a window manager reparents a window into a frame of its own
// and tells the frame's widths on the window.

namespace bytrow {

namespace {

// The atom a window manager sets on a window it frames, with the widths of the
// frame's left, right, top and bottom.
xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection)
{
    static const xcb_atom_t atom = XAtom(connection, "_NET_FRAME_EXTENTS");
    return atom;
}

// The frame the window manager has set on an X window, if it has.
std::optional<QMargins> FrameExtents(xcb_connection_t* connection, WId window)
{
    const xcb_atom_t atom = FrameExtentsAtom(connection);
    if (atom == XCB_ATOM_NONE || window == 0)
        return std::nullopt;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
            xcb_get_property(connection, 0, static_cast<xcb_window_t>(window), atom, XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* widths = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(widths[0]), static_cast<int>(widths[2]), static_cast<int>(widths[1]),
        static_cast<int>(widths[3]));
}

} // namespace

// On X as the window manager has told it: Qt reads the frame there again only
// when the window is configured, so a look taken while the window manager is
// still framing the window (Qt takes some itself) can stay wrong, nothing or
// nonsense, until the window moves. Elsewhere as Qt knows it.
std::optional<QMargins> WindowFrame::Of(const QWidget& window)
{
    if (xcb_connection_t* connection = XConnection())
        return FrameExtents(connection, window.internalWinId());
    return QtFrame(window);
}

bool WindowFrame::Place(const QPoint& topLeft, const QSize& size)
{
    return PlaceInFrame(window_, QRect(topLeft, size), Margins());
}

bool WindowFrame::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // The window manager tells the frame once it has framed the window, as a
    // rule before it maps it, but it need not. The window looks once Qt has
    // handled the event.
    xcb_connection_t* connection = XConnection();
    if (eventType != "xcb_generic_event_t" || connection == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window == window_.internalWinId() && notify->atom == FrameExtentsAtom(connection))
        QMetaObject::invokeMethod(&window_, changed_, Qt::QueuedConnection);
    return false;
}

} // namespace bytrow
