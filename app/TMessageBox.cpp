#include "app/TMessageBox.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QByteArray>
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

#include <xcb/xcb.h>

namespace bytrow {

namespace {

// The decorations around a window as Qt knows them.
QMargins QtFrameOf(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom()};
}

// The connection to the X server, when the program shows its windows there.
// (Other platforms may answer as X11 too: offscreen does.)
xcb_connection_t* XConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The atom a window manager sets on a window it frames, with the widths of the
// frame's left, right, top and bottom.
xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection)
{
    static const xcb_atom_t atom = [connection] {
        static constexpr char name[] = "_NET_FRAME_EXTENTS";
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
            &std::free);
        return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }();
    return atom;
}

// The frame the window manager has set on an X window, if it has.
std::optional<QMargins> FrameExtents(xcb_connection_t* connection, WId window)
{
    const xcb_atom_t atom = FrameExtentsAtom(connection);
    if (atom == XCB_ATOM_NONE || window == 0)
        return std::nullopt;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
            xcb_get_property(connection, 0, static_cast<xcb_window_t>(window), atom, XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* widths = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(widths[0]), static_cast<int>(widths[2]), static_cast<int>(widths[1]),
        static_cast<int>(widths[3]));
}

// The frame around a window, nothing while it is not known. On X as its window
// manager has told it: Qt reads the frame there again only when the window is
// configured, so a look taken while the window manager is still framing the
// window (Qt takes some itself) can stay wrong, nothing or nonsense, until the
// window moves. Elsewhere as Qt knows it.
std::optional<QMargins> FrameOf(const QWidget& window)
{
    if (xcb_connection_t* connection = XConnection())
        return FrameExtents(connection, window.internalWinId());
    const QMargins frame = QtFrameOf(window);
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return std::nullopt;
    return frame;
}

} // namespace

TMessageBox::TMessageBox(Icon icon, const QString& text) : QMessageBox(icon, QCoreApplication::applicationName(), text)
{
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

bool TMessageBox::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // The window manager tells the frame once it has framed the box, as a
    // rule before it maps it, but it need not. The box looks once Qt has
    // handled the event.
    xcb_connection_t* connection = XConnection();
    if (eventType != "xcb_generic_event_t" || connection == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window == internalWinId() && notify->atom == FrameExtentsAtom(connection))
        QMetaObject::invokeMethod(this, &TMessageBox::FollowFrame, Qt::QueuedConnection);
    return false;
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
    QCoreApplication::instance()->installNativeEventFilter(this);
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
    return FrameOf(*this);
}

QMargins TMessageBox::LikelyFrame() const
{
    if (const std::optional<QMargins> known = KnownFrame())
        return *known;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible())
            continue;
        if (const std::optional<QMargins> frame = FrameOf(*window); frame && !frame->isNull())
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
