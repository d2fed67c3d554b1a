#include "app/CloseRequest.h"

#include <QByteArray>

#include <windows.h>

// Windows: the close button, Alt+F4, taskkill without /F and the end of a
// session's programs each send the window WM_CLOSE.

namespace bytrow {

bool IsCloseRequest(const QByteArray& eventType, const void* message)
{
    if (eventType != "windows_generic_MSG" || message == nullptr)
        return false;
    return static_cast<const MSG*>(message)->message == WM_CLOSE;
}

} // namespace bytrow
