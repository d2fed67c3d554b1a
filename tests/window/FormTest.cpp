#include "tests/window/FormTest.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include "memo/TMemo.h"

namespace bytrow::test {

namespace {

template <typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

constexpr char TakenProperty[] = "bytrowTestBoxTaken";

// Looks for a modal message box every few milliseconds while a click runs
// (also from inside the event processing of a long command), adds what it
// shows to `seen` and closes it with a mouse click on its button. With clicks
// inside clicks, whichever watcher comes first takes the box.
class BoxWatcher {
public:
    BoxWatcher(TForm1& form, std::vector<SeenBox>& seen) : seen_(seen), form_(form)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

private:
    void Look()
    {
        // Not before the box is on the screen: until then a window manager may
        // not have put its frame around it. Measuring the frame handles events,
        // so another watcher may look meanwhile: the box is marked as taken.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box->windowHandle() == nullptr || !box->windowHandle()->isExposed()
            || box->property(TakenProperty).toBool())
            return;
        box->setProperty(TakenProperty, true);
        const QPointer<QMessageBox> stillThere(box);
        const QRect frame = OuterFrame(*box);
        if (stillThere.isNull() || !box->isVisible())
            return;

        SeenBox seen;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.textFormat = box->textFormat();
        seen.modality = box->windowModality();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        seen.frame = frame;
        seen.screen = box->screen()->availableGeometry();
        seen.memo1HasSelection = form_.Memo1->HasSelectedText();
        seen_.push_back(seen);

        if (!box->buttons().isEmpty())
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        else
            box->done(QDialog::Rejected);
    }

    std::vector<SeenBox>& seen_;
    TForm1& form_;
    QTimer timer_;
};

} // namespace

void FormTest::SetUp()
{
    TempDirTest::SetUp();
    if (HasFatalFailure())
        return;
    form = std::make_unique<TForm1>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}

void FormTest::TearDown()
{
    form.reset();
    TempDirTest::TearDown();
}

std::vector<SeenBox> FormTest::Click(QAbstractButton* button)
{
    const std::size_t first = seenBoxes_.size();
    {
        BoxWatcher watcher(*form, seenBoxes_);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    return {seenBoxes_.begin() + static_cast<std::ptrdiff_t>(first), seenBoxes_.end()};
}

std::vector<SeenBox> FormTest::While(const std::function<void()>& action)
{
    const std::size_t first = seenBoxes_.size();
    {
        BoxWatcher watcher(*form, seenBoxes_);
        action();
        QCoreApplication::processEvents();
    }
    return {seenBoxes_.begin() + static_cast<std::ptrdiff_t>(first), seenBoxes_.end()};
}

QString Latin1(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QRect OuterFrame(const QWidget& window)
{
    // What the window has still to hear first (the window manager's frame
    // among it).
    QCoreApplication::processEvents();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || connection == nullptr)
        return window.frameGeometry();
    const auto client = static_cast<xcb_window_t>(window.internalWinId());

    // A window manager moves a window in its own time: wait until the window
    // stands where Qt has last put it.
    const auto serverPosition = [connection, client]() -> std::optional<QPoint> {
        const XReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, client), nullptr),
            &std::free);
        if (tree == nullptr)
            return std::nullopt;
        const XReply<xcb_translate_coordinates_reply_t> corner(
            xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, client, tree->root, 0, 0),
                nullptr),
            &std::free);
        if (corner == nullptr)
            return std::nullopt;
        return QPoint(corner->dst_x, corner->dst_y);
    };
    // One that never gets there is measured where it stands.
    static_cast<void>(QTest::qWaitFor([&] { return serverPosition() == window.geometry().topLeft(); }, 2000));

    // The window's ancestor just below the root is the frame.
    xcb_window_t outer = client;
    for (;;) {
        const XReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, outer), nullptr),
            &std::free);
        if (tree == nullptr)
            return window.frameGeometry();
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        outer = tree->parent;
    }
    const XReply<xcb_get_geometry_reply_t> bounds(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, outer), nullptr),
        &std::free);
    if (bounds == nullptr)
        return window.frameGeometry();
    const int border = bounds->border_width;
    return {bounds->x, bounds->y, bounds->width + 2 * border, bounds->height + 2 * border};
}

} // namespace bytrow::test
