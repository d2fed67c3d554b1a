#include "app/WindowFrame.h"

#include <QByteArray>

// The Windows side: the system draws the frame, and Qt's frame geometry holds
// it from the moment the window exists, so no notice is needed; a change of
// the frame (another resolution, another theme) comes with a move or a
// resize of the window.

namespace bytrow {

std::optional<QMargins> WindowFrame::Of(const QWidget& window)
{
    return QtFrame(window);
}

bool WindowFrame::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}

} // namespace bytrow
