#include "tests/window/FormTest.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

// The X11 side of the window tests' measure of a window on the screen.

namespace bytrow::test {

namespace {

template <typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace

QRect OuterFrame(const QWidget& window)
{
    // What the window has still to hear first (the window manager's frame
    // among it).
    QCoreApplication::processEvents();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || connection == nullptr)
        return window.frameGeometry();
    const auto client = static_cast<xcb_window_t>(window.internalWinId());

    // A window manager moves a window in its own time: wait until the window
    // stands where Qt has last put it.
    const auto serverPosition = [connection, client]() -> std::optional<QPoint> {
        const XReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, client), nullptr),
            &std::free);
        if (tree == nullptr)
            return std::nullopt;
        const XReply<xcb_translate_coordinates_reply_t> corner(
            xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, client, tree->root, 0, 0),
                nullptr),
            &std::free);
        if (corner == nullptr)
            return std::nullopt;
        return QPoint(corner->dst_x, corner->dst_y);
    };
    // One that never gets there is measured where it stands.
    static_cast<void>(QTest::qWaitFor([&] { return serverPosition() == window.geometry().topLeft(); }, 2000));

    // The window's ancestor just below the root is the frame.
    xcb_window_t outer = client;
    for (;;) {
        const XReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, outer), nullptr),
            &std::free);
        if (tree == nullptr)
            return window.frameGeometry();
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        outer = tree->parent;
    }
    const XReply<xcb_get_geometry_reply_t> bounds(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, outer), nullptr),
        &std::free);
    if (bounds == nullptr)
        return window.frameGeometry();
    const int border = bounds->border_width;
    return {bounds->x, bounds->y, bounds->width + 2 * border, bounds->height + 2 * border};
}

} // namespace bytrow::test
