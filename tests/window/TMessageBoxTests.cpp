#include <algorithm>
#include <functional>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "app/Dialogs.h"
#include "tests/support/NamedRow.h"
#include "tests/window/FormTest.h"
#include "tests/window/SeenBox.h"

namespace bytrow::test {

namespace {

// What a box showed once it was on the screen, its frame put around it.
struct ShownBox {
    SeenBox seen;
    QRect inner;             // the box without its frame
    int styleTitleBarHeight; // the title bar Qt itself would draw for it
};

// Runs `show`, which shows one modal box and returns when it is closed; takes
// in the box as soon as it is exposed and closes it with its first button.
ShownBox ShowAndClose(const std::function<void()>& show)
{
    ShownBox shown{};
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box->windowHandle() == nullptr || !box->windowHandle()->isExposed())
            return;
        timer.stop();
        shown.seen.frame = OuterFrame(*box);
        shown.seen.caption = box->windowTitle();
        shown.seen.text = box->text();
        shown.seen.icon = box->icon();
        shown.seen.textFormat = box->textFormat();
        shown.seen.modality = box->windowModality();
        for (QAbstractButton* button : box->buttons())
            shown.seen.buttons << button->text();
        shown.seen.screen = box->screen()->availableGeometry();
        shown.inner = box->geometry();
        QStyleOptionTitleBar titleBar;
        titleBar.initFrom(box);
        titleBar.titleBarFlags = box->windowFlags();
        shown.styleTitleBarHeight = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, &titleBar, box);
        if (!box->buttons().isEmpty())
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        else
            box->done(QDialog::Rejected);
    });
    timer.start();
    show();
    return shown;
}

// A message of many words, longer than a line of a box.
std::string LongMessage()
{
    std::string message = "Cannot open file \"";
    for (int i = 0; i < 12; ++i)
        message += "/a directory with a long name";
    return message + "/a.txt\". No such file or directory";
}

// The application title for the length of a test.
class TitleFor {
public:
    explicit TitleFor(const QString& title) : previous_(QCoreApplication::applicationName())
    {
        if (!title.isEmpty())
            QCoreApplication::setApplicationName(title);
    }
    ~TitleFor() { QCoreApplication::setApplicationName(previous_); }
    TitleFor(const TitleFor&) = delete;
    TitleFor& operator=(const TitleFor&) = delete;

private:
    QString previous_;
};

} // namespace

struct BoxRow : NamedRow {
    bool failure;        // the failure box, else the information box
    std::string message; // what the program asks it to show
    QString caption;     // the application title, when not this program's
    bool besideAWindow;  // another window of the program is on the screen
};

class ShownBoxOf : public ::testing::TestWithParam<BoxRow> {};

// Both boxes stand in the middle of the screen's available area by their outer
// frame, whether or not a window manager draws one and whether or not another
// window shows beforehand what frame it draws. They are wide enough for a
// window manager to show the caption beside the frame's buttons, and they
// show what they are given as they did.
TEST_P(ShownBoxOf, CentredByItsFrameAndWideEnoughForItsCaption)
{
    const BoxRow& row = GetParam();
    const TitleFor title(row.caption);
    QWidget window;
    if (row.besideAWindow) {
        window.resize(300, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    const ShownBox shown = ShowAndClose([&] {
        if (row.failure)
            ShowFailure(row.message);
        else
            ShowInformation(row.message);
    });
    const SeenBox& box = shown.seen;

    EXPECT_EQ(box.caption, QCoreApplication::applicationName());
    EXPECT_EQ(box.text, Latin1(row.failure ? FailureText(row.message) : row.message));
    EXPECT_EQ(box.icon, row.failure ? QMessageBox::Critical : QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    EXPECT_EQ(box.textFormat, Qt::PlainText);

    const QPoint offCentre = box.frame.center() - box.screen.center();
    const auto where = [](const QRect& rect) {
        return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " + std::to_string(rect.x())
            + "," + std::to_string(rect.y());
    };
    EXPECT_LE(offCentre.manhattanLength(), 1) << "frame " << where(box.frame) << " on " << where(box.screen);

    // The caption in bold and four square buttons as high as the title bar
    // (the window's icon, minimise, maximise and close): the title bar the
    // window manager draws or, taller where it draws none, Qt's own. Never
    // more than half the screen for that.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int titleBar = std::max(shown.inner.top() - box.frame.top(), shown.styleTitleBarHeight);
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(box.caption) + 4 * titleBar;
    EXPECT_GE(box.frame.width(), std::min(captionWidth, box.screen.width() / 2))
        << "a title bar " << titleBar << " high";
}

INSTANTIATE_TEST_SUITE_P(Boxes, ShownBoxOf,
    ::testing::Values(BoxRow{"OkAlone", false, "ok", {}, false},
        BoxRow{"OkBesideTheWindow", false, "ok", {}, true},
        BoxRow{"FailureAlone", true, "Cannot open file \"/t/a.txt\". No such file or directory", {}, false},
        BoxRow{"FailureBesideTheWindow", true, "Stream write error", {}, true},
        // Longer than QMessageBox lets a line be: the text wraps.
        BoxRow{"FailureThatWraps", true, LongMessage(), {}, true},
        BoxRow{"LongCaption", false, "ok", "A rather long title for a program that writes bytes", false}),
    RowName);

} // namespace bytrow::test
