#include "app/WindowFrame.h"

#include <cmath>

#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>

#include <windows.h>

// The Windows side: the system draws the frame, and a window's outer frame is
// its window rectangle, the resizing borders included, as every Windows
// program measures it (Qt's frame geometry leaves out the borders Windows 10
// draws invisible). It is known from the moment the window exists, so no
// notice is needed; a change of the frame (another resolution, another theme)
// comes with a move or a resize of the window. The outer frame's place is
// given in the screen's own pixels, which Qt's pixels are not at 120 or 144
// dots per inch. Elsewhere (the offscreen platform of the tests) as Qt knows
// it.

namespace bytrow {

namespace {

// The window's handle, where the Windows platform shows it and has made it.
HWND HandleOf(const QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("windows") || !window.testAttribute(Qt::WA_WState_Created))
        return nullptr;
    return reinterpret_cast<HWND>(window.internalWinId());
}

int InQtPixels(long screenPixels, qreal ratio)
{
    return static_cast<int>(std::lround(static_cast<qreal>(screenPixels) / ratio));
}

} // namespace

std::optional<QMargins> WindowFrame::Of(const QWidget& window)
{
    HWND handle = HandleOf(window);
    if (handle == nullptr)
        return QtFrame(window);
    RECT outer{};
    RECT client{};
    POINT corner{0, 0};
    if (!GetWindowRect(handle, &outer) || !GetClientRect(handle, &client) || !ClientToScreen(handle, &corner))
        return std::nullopt;
    const qreal ratio = window.devicePixelRatioF();
    return QMargins(InQtPixels(corner.x - outer.left, ratio), InQtPixels(corner.y - outer.top, ratio),
        InQtPixels(outer.right - (corner.x + client.right), ratio),
        InQtPixels(outer.bottom - (corner.y + client.bottom), ratio));
}

bool WindowFrame::Place(const QPoint& topLeft, const QSize& size)
{
    // Through Qt, so that Qt's idea of the window is the system's at once:
    // the place in Qt's pixels that stands for the screen's pixels asked for
    // (on the primary screen, whose corner is where both start), the frame
    // the system's, the client area inside it.
    const qreal ratio = HandleOf(window_) != nullptr ? window_.devicePixelRatioF() : 1.0;
    const QPoint place(InQtPixels(topLeft.x(), ratio), InQtPixels(topLeft.y(), ratio));
    return PlaceInFrame(window_, QRect(place, size), Margins());
}

bool WindowFrame::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}

} // namespace bytrow
