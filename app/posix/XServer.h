#pragma once

#include <xcb/xcb.h>

// The X server the program shows its windows on, as the X11 side of the
// window reaches it through xcb.

namespace bytrow {

// The connection, when the program shows its windows on X; none on another
// platform (offscreen, Wayland).
xcb_connection_t* XConnection();

// The atom of `name` on that server; XCB_ATOM_NONE where it cannot be had.
xcb_atom_t XAtom(xcb_connection_t* connection, const char* name);

} // namespace bytrow
