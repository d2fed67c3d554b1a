// A request from outside to end the program (SIGTERM, SIGINT, SIGHUP) is
// taken as the window's close button: a save under way is taken back, a box
// the window waits on is closed, and the window goes.

#include <csignal>
#include <set>
#include <string>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QPushButton>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

#include "app/StopSignals.h"
#include "app/Unit1.h"
#include "memo/TMemo.h"
#include "tests/support/NamedRow.h"
#include "tests/support/TestFiles.h"
#include "tests/window/FormTest.h"
#include "tests/window/WhenBoxShows.h"

namespace bytrow::test {

namespace {

// As the program sets it up.
void CloseEverything()
{
    QApplication::closeAllWindows();
}

struct SignalRow : NamedRow {
    int signal;
};

using StopSignalMidSave = FormTestWithParam<SignalRow>;

TEST_P(StopSignalMidSave, TakesTheSaveBackAndClosesTheWindow)
{
    {
        const StopSignals stop(CloseEverything);
        PutFile("b.txt", "earlier rows\r\n");
        form->Memo2->SetText(std::string(32 << 20, 'A'));
        form->SetProgressDelay(0);
        WhenBoxShows box(*form, QStringLiteral("Saving b.txt"), [this] { ::kill(::getpid(), GetParam().signal); });

        EXPECT_TRUE(Click(form->Button1).empty());

        EXPECT_TRUE(box.shown);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(FileBytes("b.txt"), "earlier rows\r\n");
        EXPECT_EQ(FileNames(), (std::set<std::string>{"b.txt"}));
        EXPECT_TRUE(NoProgressBox(*form));
    }
    // Gone, it leaves the signal as it found it.
    struct sigaction now {};
    ASSERT_EQ(::sigaction(GetParam().signal, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalMidSave,
    ::testing::Values(SignalRow{"Terminate", SIGTERM}, SignalRow{"Interrupt", SIGINT}, SignalRow{"HangUp", SIGHUP}),
    RowName);

using StopSignal = FormTest;

// "ok" waits for its click when the request comes: the box goes, and so does
// the window; b.bin is saved.
TEST_F(StopSignal, ClosesTheBoxTheWindowWaitsOn)
{
    const StopSignals stop(CloseEverything);
    form->Memo1->SetText("55\r\n");
    bool sent = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        if (!sent) {
            sent = true;
            ::kill(::getpid(), SIGTERM);
        }
    });
    watch.start(2);
    // Should the box stay, the test fails instead of waiting for ever; the
    // timer goes with the test, so it cannot close a box of a later one.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    safety.start(10'000);

    QTest::mouseClick(form->Button4, Qt::LeftButton);

    EXPECT_TRUE(sent);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(FileBytes("b.bin"), "\x55");
}

} // namespace

} // namespace bytrow::test
