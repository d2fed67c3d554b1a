/*
 * Gives the X11 code its connection and its atoms; a null from XConnection may go straight into
 * XAtom, which answers XCB_ATOM_NONE.
 */
#include "app/posix/XServer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <QGuiApplication>

namespace bytrow {

xcb_connection_t* XConnection()
{
    // Other platforms may answer as X11 too: offscreen does.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t XAtom(xcb_connection_t* connection, const char* name)
{
    if (connection == nullptr)
        return XCB_ATOM_NONE;
    // Waits for the server's answer on each call. The 0 lets the server create a name it lacks,
    // and xcb leaves the reply to be released with free.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace bytrow
