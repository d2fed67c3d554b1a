#include "app/TMessageBox.h"

#include <algorithm>

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWindow>

#include "app/WindowFont.h"

namespace bytrow {

TMessageBox::TMessageBox(Icon icon, const QString& text)
    : QMessageBox(icon, QCoreApplication::applicationName(), text)
    , frame_(*this, [this] { FollowFrame(); })
{
    // In the window's face, as it is on the screen the box stands on: the
    // system's message font can be one the box draws badly (wine's stand-in
    // for Tahoma broke up at 144 dots per inch) or none at all (a serif face
    // in a wine prefix without wine's fonts).
    setFont(WindowFont());
    // Messages may quote any byte of the user's data: nothing is markup.
    setTextFormat(Qt::PlainText);
    // A plain "OK": no icon looked up in the desktop's theme for it.
    QPushButton* ok = addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    setDefaultButton(ok);
    setEscapeButton(ok);
}

bool TMessageBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        FollowFrame();
    return QMessageBox::eventFilter(watched, event);
}

void TMessageBox::showEvent(QShowEvent* event)
{
    // The caption's room first: QMessageBox sizes the box when it is shown,
    // around the least width of its contents. Then the box goes in the middle
    // before it is mapped, so that it comes up there.
    const QMargins frame = LikelyFrame();
    FitCaption(frame);
    QMessageBox::showEvent(event);
    Centre(frame);
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
}

void TMessageBox::moveEvent(QMoveEvent* event)
{
    QMessageBox::moveEvent(event);
    FollowFrame();
}

void TMessageBox::resizeEvent(QResizeEvent* event)
{
    QMessageBox::resizeEvent(event);
    FollowFrame();
}

std::optional<QMargins> TMessageBox::KnownFrame() const
{
    return frame_.Margins();
}

QMargins TMessageBox::LikelyFrame() const
{
    if (const std::optional<QMargins> known = KnownFrame())
        return *known;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible())
            continue;
        if (const std::optional<QMargins> frame = WindowFrame::Of(*window); frame && !frame->isNull())
            return *frame;
    }
    return {};
}

void TMessageBox::FitCaption(const QMargins& frame)
{
    auto* buttons = findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (buttons == nullptr || layout() == nullptr)
        return;

    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    QStyleOptionTitleBar titleBar;
    titleBar.initFrom(this);
    titleBar.titleBarFlags = windowFlags();
    // Where the window manager has told its frame, its top is the title bar.
    // Beside the caption a title bar holds as a rule four buttons about as
    // wide as it is high (the window's icon, minimise, maximise and close),
    // and some room around them and the caption.
    const int titleBarHeight = std::max(frame.top(), style()->pixelMetric(QStyle::PM_TitleBarHeight, &titleBar, this));
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 5 * titleBarHeight;
    const int frameWidth = std::min(captionWidth, screen()->availableGeometry().width() / 2);

    // The buttons' row spans the whole box: its least width holds the box
    // that wide, whatever QMessageBox makes of the rest.
    const QMargins inside = contentsMargins() + layout()->contentsMargins();
    const int rowWidth = frameWidth - frame.left() - frame.right() - inside.left() - inside.right();
    if (buttons->minimumWidth() != std::max(rowWidth, 0))
        buttons->setMinimumWidth(std::max(rowWidth, 0));
}

void TMessageBox::Centre(const QMargins& frame)
{
    centredFrame_ = frame;
    centredSize_ = size();
    QRect outer(QPoint(), size().grownBy(frame));
    outer.moveCenter(screen()->availableGeometry().center());
    // The box itself, inside the frame: the window manager puts the frame
    // around it, wherever that frame is known yet or not.
    setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size()));
}

void TMessageBox::FollowFrame()
{
    // Not before the box is mapped: a window manager still framing it may
    // put it back where it was asked to map it.
    if (!isVisible() || centredSize_.isEmpty() || windowHandle() == nullptr || !windowHandle()->isExposed())
        return;
    // No frame known: as yet, the box has been centred for the likely one.
    const QMargins frame = KnownFrame().value_or(centredFrame_);
    if (frame == centredFrame_ && size() == centredSize_)
        return;
    if (frame != centredFrame_)
        FitCaption(frame);
    Centre(frame);
}

} // namespace bytrow

// The meta-object code of the class, compiled here rather than on its own.
#include "moc_TMessageBox.cpp"
