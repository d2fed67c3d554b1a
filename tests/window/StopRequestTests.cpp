// Every request to end the program ends it, whatever the window is doing
// when it comes: a command that can be taken back is taken back as Cancel
// does; a command past the point of no return, or one that the system held
// the request back from, finishes; a box the window waits on goes; then the
// window closes. Each request at each phase is a row; a command is held at
// its phase by watching its steps, whatever the machine's speed.

#include <functional>
#include <set>
#include <string>
#include <tuple>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/Unit1.h"
#include "memo/TMemo.h"
#include "tests/support/TestFiles.h"
#include "tests/window/FormTest.h"
#include "tests/window/StopRequests.h"
#include "tests/window/WhenBoxShows.h"

namespace bytrow::test {

namespace {

// What the memos and files hold before the click: enough for each command's
// phase to take more than one step.
const std::string EarlierBTxt = "earlier rows\r\n";
const std::string EarlierBBin = "earlier";
std::string Repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}
const std::string ATxt = Repeated("AA ", 1'500'000);
const std::string Memo1Text = Repeated("8B\r\n", 300'000);
const std::string Memo2Text = Repeated("0x55,0x8B,0xEC,0x83,0xEC,0x18,0x53,0x56,\r\n", 100'000);

struct PhaseRow : NamedRow {
    // Which button: 1 "Save B.txt", 2 "load A.txt", 3 "-->>", 4 "Sqve B.bin".
    int button;
    const char* phase;
    // The request comes once the progress box shows, or before it could.
    bool withBox;
    // Whether the phase lets the window take its input.
    bool takesInput;
    // Past the point of no return: the command finishes. Such a phase takes
    // steps only where the disk is slow (the slow-disk shim).
    bool pastNoReturn;
    // The memos and files once the command has finished.
    std::function<void(TForm1&)> expectFinished;
};

QAbstractButton* ButtonOf(TForm1& form, int button)
{
    switch (button) {
    case 1: return form.Button1;
    case 2: return form.Button2;
    case 3: return form.Button3;
    default: return form.Button4;
    }
}

bool ProgressBoxShows(TForm1& form)
{
    for (QProgressDialog* box : form.findChildren<QProgressDialog*>()) {
        if (box->isVisible())
            return true;
    }
    return false;
}

// Handles events as the command would until the window has gone; the
// deadline only turns a request that was lost into a failure.
void UntilTheWindowGoes(TForm1& form, QEventLoop::ProcessEventsFlags flags)
{
    const QDeadlineTimer failSafe(10'000);
    while (form.isVisible() && !failSafe.hasExpired())
        QCoreApplication::processEvents(flags, 5);
}

class StopRequestDuringACommand : public FormTestWithParam<std::tuple<StopRequest, PhaseRow>> {};

TEST_P(StopRequestDuringACommand, TakesItBackOrFinishesItThenTheWindowGoes)
{
    const auto& [request, row] = GetParam();
    if (row.pastNoReturn && !qEnvironmentVariableIsSet("BYTROW_SLOW_DIRECTORY_FLUSH_MS"))
        GTEST_SKIP() << "runs under the slow-disk shim (ctest -R SlowDisk)";
    const StopSignalsAsAtAPlainStart stopSignals;
    PutFile("a.txt", ATxt);
    PutFile("b.txt", EarlierBTxt);
    PutFile("b.bin", EarlierBBin);
    form->Memo1->SetText(Memo1Text);
    form->Memo2->SetText(Memo2Text);
    form->SetProgressDelay(row.withBox ? 0 : 3'600'000);
    // Held back with the window's input, the request is taken once the
    // command has ended: the command finishes.
    const bool held = request.heldWithInput && !row.withBox && !row.takesInput;

    bool sent = false;
    bool unsupported = false;
    form->SetStepWatch([&](const QString& phase) {
        if (sent || unsupported || phase != QLatin1String(row.phase))
            return false;
        // The box shows at the step the events are next handled.
        if (row.withBox && !ProgressBoxShows(*form))
            return true;
        if (!request.send(*form)) {
            unsupported = true;
            return false;
        }
        sent = true;
        if (!held)
            UntilTheWindowGoes(*form, row.withBox || row.takesInput ? QEventLoop::AllEvents
                                                                      : QEventLoop::ExcludeUserInputEvents);
        return false;
    });

    const std::vector<SeenBox> boxes = Click(ButtonOf(*form, row.button));
    if (unsupported)
        GTEST_SKIP() << "no " << request.name << " on the " << QGuiApplication::platformName().toStdString()
                     << " platform";
    UntilTheWindowGoes(*form, QEventLoop::AllEvents);

    EXPECT_TRUE(sent) << "the command never reached " << row.phase;
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(NoProgressBox(*form));
    EXPECT_EQ(FileBytes("a.txt"), ATxt);
    EXPECT_TRUE(boxes.empty());
    if (held || row.pastNoReturn) {
        row.expectFinished(*form);
        return;
    }
    EXPECT_EQ(form->Memo1->Text(), Memo1Text);
    EXPECT_EQ(form->Memo2->Text(), Memo2Text);
    EXPECT_EQ(FileBytes("b.txt"), EarlierBTxt);
    EXPECT_EQ(FileBytes("b.bin"), EarlierBBin);
    EXPECT_EQ(FileNames(), (std::set<std::string>{"a.txt", "b.txt", "b.bin"}));
}

void BTxtSaved(TForm1&)
{
    EXPECT_EQ(FileBytes("b.txt"), Memo2Text);
}

void BBinSaved(TForm1&)
{
    EXPECT_EQ(FileBytes("b.bin"), std::string(300'000, '\x8B'));
}

const PhaseRow Phases[] = {
    {{"SaveBTxtWithItsBox"}, 1, "Saving b.txt", true, false, false, {}},
    {{"SaveBTxtBeforeItsBox"}, 1, "Saving b.txt", false, false, false, BTxtSaved},
    {{"LoadWithItsBox"}, 2, "Reading a.txt", true, false, false, {}},
    {{"LoadBeforeItsBox"}, 2, "Reading a.txt", false, false, false,
        [](TForm1& form) { EXPECT_EQ(form.Memo1->Text(), Repeated("AA\r\n", 1'500'000)); }},
    {{"RowsWithTheirBox"}, 3, "Making rows", true, false, false, {}},
    {{"RowsBeforeTheirBox"}, 3, "Making rows", false, false, false,
        [](TForm1& form) { EXPECT_GT(form.Memo2->Text().size(), Memo2Text.size()); }},
    {{"SqveBBinMakingIt"}, 4, "Making b.bin", true, true, false, {}},
    {{"SqveBBinMakingItBeforeItsBox"}, 4, "Making b.bin", false, true, false, {}},
    {{"SqveBBinSavingIt"}, 4, "Saving b.bin", true, false, false, {}},
};

// Once the new file is in place: finished, and "ok" is not shown.
const PhaseRow Finishing[] = {
    {{"SaveBTxtFinishing"}, 1, "Finishing b.txt", true, false, true, BTxtSaved},
    {{"SqveBBinFinishing"}, 4, "Finishing b.bin", true, false, true, BBinSaved},
};

std::string RequestAndPhase(const ::testing::TestParamInfo<std::tuple<StopRequest, PhaseRow>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Requests, StopRequestDuringACommand,
    ::testing::Combine(::testing::ValuesIn(StopRequests()), ::testing::ValuesIn(Phases)), RequestAndPhase);
INSTANTIATE_TEST_SUITE_P(SlowDisk, StopRequestDuringACommand,
    ::testing::Combine(::testing::ValuesIn(StopRequests()), ::testing::ValuesIn(Finishing)), RequestAndPhase);

// A box the window waits on when the request comes: "ok" (b.bin saved) or a
// failure (b.bin as it was). The box goes, and so does the window.
struct BoxRow : NamedRow {
    std::string memo1;
    std::string bBin;
};

class StopRequestWhileABoxWaits : public FormTestWithParam<std::tuple<StopRequest, BoxRow>> {};

TEST_P(StopRequestWhileABoxWaits, ClosesTheBoxAndTheWindow)
{
    const auto& [request, row] = GetParam();
    const StopSignalsAsAtAPlainStart stopSignals;
    PutFile("b.bin", EarlierBBin);
    form->Memo1->SetText(row.memo1);
    bool sent = false;
    bool unsupported = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (sent || unsupported || box == nullptr || !box->isVisible())
            return;
        if (request.send(*form)) {
            sent = true;
            return;
        }
        unsupported = true;
        box->close();
    });
    watch.start(2);
    // Should the box stay, the test fails instead of waiting for ever; the
    // timer goes with the test, so it cannot close a box of a later one.
    QTimer failSafe;
    failSafe.setSingleShot(true);
    QObject::connect(&failSafe, &QTimer::timeout, [] {
        while (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    failSafe.start(10'000);

    QTest::mouseClick(form->Button4, Qt::LeftButton);
    if (unsupported)
        GTEST_SKIP() << "no " << request.name << " on the " << QGuiApplication::platformName().toStdString()
                     << " platform";
    UntilTheWindowGoes(*form, QEventLoop::AllEvents);

    EXPECT_TRUE(sent);
    EXPECT_TRUE(failSafe.isActive()) << "the box stayed";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(FileBytes("b.bin"), row.bBin);
}

const BoxRow Boxes[] = {
    {{"Ok"}, "55\r\n8B\r\n", "\x55\x8B"},
    {{"Failure"}, "55\r\nZZ\r\n", EarlierBBin},
};

std::string RequestAndBox(const ::testing::TestParamInfo<std::tuple<StopRequest, BoxRow>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Requests, StopRequestWhileABoxWaits,
    ::testing::Combine(::testing::ValuesIn(StopRequests()), ::testing::ValuesIn(Boxes)), RequestAndBox);

} // namespace

} // namespace bytrow::test
