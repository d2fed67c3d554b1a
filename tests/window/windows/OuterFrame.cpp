#include "tests/window/FormTest.h"

#include <cmath>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <windows.h>

// The Windows side of the window tests' measure of a window on the screen:
// on the Windows platform its window rectangle as the system has it, the
// resizing borders included; elsewhere (offscreen) Qt's frame geometry.

namespace bytrow::test {

QRect OuterFrame(const QWidget& window)
{
    QCoreApplication::processEvents();
    RECT outer{};
    if (QGuiApplication::platformName() != QLatin1String("windows") || !window.testAttribute(Qt::WA_WState_Created)
        || !GetWindowRect(reinterpret_cast<HWND>(window.internalWinId()), &outer))
        return window.frameGeometry();
    const qreal ratio = window.devicePixelRatioF();
    const auto qt = [ratio](long pixels) { return static_cast<int>(std::lround(static_cast<qreal>(pixels) / ratio)); };
    return QRect(QPoint(qt(outer.left), qt(outer.top)), QPoint(qt(outer.right) - 1, qt(outer.bottom) - 1));
}

} // namespace bytrow::test
