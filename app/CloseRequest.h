#pragma once

class QByteArray;

namespace bytrow {

// Whether an event of the window system, as Qt hands it to a window's
// nativeEvent, asks the window to close: the close button, Alt+F4, the window
// manager's or the system's close. One file per system: X11's client message
// WM_DELETE_WINDOW (posix/), Windows' WM_CLOSE (windows/).
bool IsCloseRequest(const QByteArray& eventType, const void* message);

} // namespace bytrow
