#include "tests/window/FormTest.h"

#include <QCoreApplication>
#include <QWidget>

// The Windows side of the window tests' measure of a window on the screen:
// the system draws the frame, and Qt's frame geometry is the window's outer
// bounds as the system has them.

namespace bytrow::test {

QRect OuterFrame(const QWidget& window)
{
    QCoreApplication::processEvents();
    return window.frameGeometry();
}

} // namespace bytrow::test
