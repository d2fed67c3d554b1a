/*
 * Holds what the platforms' window frames share. The constructor joins the application's native
 * event filters, so the application object must exist first. Of falls back on QtFrame away from
 * the native platform, and Place moves the window through PlaceInFrame.
 */
#include "app/WindowFrame.h"

#include <utility>

#include <QCoreApplication>
#include <QRect>
#include <QWidget>

namespace bytrow {

WindowFrame::WindowFrame(QWidget& window, std::function<void()> changed) : window_(window), changed_(std::move(changed))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// The filter takes itself off the application's list.
WindowFrame::~WindowFrame() = default;

std::optional<QMargins> WindowFrame::QtFrame(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom());
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return std::nullopt;
    return frame;
}

bool WindowFrame::PlaceInFrame(QWidget& window, const QRect& outer, const std::optional<QMargins>& frame)
{
    // An all-zero frame counts as not known too.
    if (!frame || frame->isNull())
        return false;
    // An outer 800 by 600 with margins 8, 31, 8 and 8 leaves a client area of 784 by 561.
    window.setGeometry(QRect(outer.topLeft() + QPoint(frame->left(), frame->top()), outer.size().shrunkBy(*frame)));
    return true;
}

} // namespace bytrow
