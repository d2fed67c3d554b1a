#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "memo/TMemo.h"
#include "tests/support/SystemTexts.h"
#include "tests/support/TestFiles.h"
#include "tests/window/FileFaultRow.h"
#include "tests/window/FormTest.h"

namespace bytrow::test {

namespace {

// "Sqve B.bin" over a long Memo1 lets the window handle its events while it
// runs: other commands can run in the middle, and closing the window stops it.
class SqveBBinRun : public FormTest {
protected:
    static constexpr std::size_t RunLines = 200'000;

    void SetUp() override
    {
        FormTest::SetUp();
        std::string text;
        text.reserve(RunLines * 4);
        for (std::size_t i = 0; i < RunLines; ++i)
            text += "41\r\n";
        memo1Text = text;
        form->Memo1->SetText(text);
    }

    // Clicks "Sqve B.bin" and runs `during` from the first events the run
    // handles once it makes its bytes (the phase where other commands may
    // run in the middle: that one, and no other, however fast the lines
    // before it were read). Tells whether `during` ran while the run was
    // still going, and returns every box that came up.
    std::vector<SeenBox> ClickSqveAnd(const std::function<void()>& during, bool& ranDuringRun)
    {
        bool runEnded = false;
        bool ran = false;
        QTimer start;
        start.setSingleShot(true);
        start.setInterval(0);
        QObject::connect(&start, &QTimer::timeout, [&] {
            ran = true;
            ranDuringRun = !runEnded;
            during();
        });
        // Armed at the first step of the bytes, the timer fires when the
        // run next handles its events. Only the first run arms it: `during`
        // may click "Sqve B.bin" too. "clicked" reaches the window's own
        // handler first, so "ended" is heard once the command is over.
        bool armedOnce = false;
        form->SetStepWatch([&](const QString& phase) {
            if (phase == QStringLiteral("Making b.bin") && !std::exchange(armedOnce, true))
                start.start();
            return false;
        });
        const auto ended = QObject::connect(form->Button4, &QPushButton::clicked, [&] { runEnded = true; });

        std::vector<SeenBox> boxes = Click(form->Button4);

        form->SetStepWatch({});
        QObject::disconnect(ended);
        EXPECT_TRUE(ran) << "the run handled no events";
        return boxes;
    }

    std::string memo1Text;
};

TEST_F(SqveBBinRun, LoadATxtClickedDuringTheRunReplacesMemo1AndTheRunReadsTheNewLines)
{
    PutFile("a.txt", "42 43 ");
    bool ranDuringRun = false;

    const std::vector<SeenBox> boxes = ClickSqveAnd([&] { Click(form->Button2); }, ranDuringRun);

    EXPECT_TRUE(ranDuringRun);
    EXPECT_EQ(form->Memo1->Text(), "42\r\n43\r\n");
    // The bytes stored before the load are kept; past the new memo's two
    // lines the run reads only empty lines.
    const std::string bin = FileBytes("b.bin");
    EXPECT_GE(bin.size(), 2u);
    EXPECT_LT(bin.size(), RunLines);
    EXPECT_EQ(bin, std::string(bin.size(), '\x41'));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ok");
}

TEST_F(SqveBBinRun, LiteralRowsClickedDuringTheRunAppendsEveryRow)
{
    bool ranDuringRun = false;

    const std::vector<SeenBox> boxes = ClickSqveAnd([&] { Click(form->Button3); }, ranDuringRun);

    EXPECT_TRUE(ranDuringRun);
    std::string row;
    for (int i = 0; i < 16; ++i)
        row += "0x41,";
    row += "\r\n";
    std::string rows;
    for (std::size_t i = 0; i < RunLines / 16; ++i)
        rows += row;
    EXPECT_EQ(form->Memo2->Text(), rows);
    EXPECT_EQ(FileBytes("b.bin"), std::string(RunLines, '\x41'));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ok");
}

TEST_F(SqveBBinRun, SaveBTxtClickedDuringTheRunWritesMemo2)
{
    form->Memo2->SetText("0x41,\r\n");
    bool ranDuringRun = false;

    const std::vector<SeenBox> boxes = ClickSqveAnd([&] { Click(form->Button1); }, ranDuringRun);

    EXPECT_TRUE(ranDuringRun);
    EXPECT_EQ(FileBytes("b.txt"), "0x41,\r\n");
    EXPECT_EQ(FileBytes("b.bin"), std::string(RunLines, '\x41'));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ok");
}

TEST_F(SqveBBinRun, SqveBBinClickedDuringTheRunRunsToItsEndFirst)
{
    bool ranDuringRun = false;

    const std::vector<SeenBox> boxes = ClickSqveAnd([&] { Click(form->Button4); }, ranDuringRun);

    EXPECT_TRUE(ranDuringRun);
    EXPECT_EQ(FileBytes("b.bin"), std::string(RunLines, '\x41'));
    ASSERT_EQ(boxes.size(), 2u) << "one \"ok\" for each run";
    EXPECT_EQ(boxes[0].text, "ok");
    EXPECT_EQ(boxes[1].text, "ok");
}

TEST_F(SqveBBinRun, FailureOfACommandInTheMiddleIsShownAndTheRunGoesOn)
{
    bool ranDuringRun = false;

    // No "a.txt": the load fails while the run waits for it.
    const std::vector<SeenBox> boxes = ClickSqveAnd([&] { Click(form->Button2); }, ranDuringRun);

    EXPECT_TRUE(ranDuringRun);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].text, QString::fromStdString(OpenFailure(Dir() / "a.txt", NoSuchFileText())));
    EXPECT_EQ(boxes[1].text, "ok");
    EXPECT_EQ(form->Memo1->Text(), memo1Text);
    EXPECT_EQ(FileBytes("b.bin"), std::string(RunLines, '\x41'));
}

TEST_F(SqveBBinRun, ClosingTheWindowStopsTheRunWithoutWritingOrTelling)
{
    PutFile("b.bin", "earlier");
    bool ranDuringRun = false;

    const std::vector<SeenBox> boxes = ClickSqveAnd([&] { form->close(); }, ranDuringRun);

    EXPECT_TRUE(ranDuringRun);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(FileBytes("b.bin"), "earlier");
    EXPECT_EQ(form->Memo1->Text(), memo1Text);
}

TEST_F(SqveBBinRun, ClosingTheWindowDuringARunEndsTheProgramsEventLoop)
{
    // As in the program: the click comes from the application's own event
    // loop, and closing the last window ends that loop.
    PutFile("b.bin", "earlier");
    bool ranDuringRun = false;
    std::vector<SeenBox> boxes;
    QTimer click;
    click.setSingleShot(true);
    QObject::connect(&click, &QTimer::timeout, [&] { boxes = ClickSqveAnd([&] { form->close(); }, ranDuringRun); });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(true);

    click.start(0);
    giveUp.start(10'000);
    const int code = QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(quitOnClose);

    EXPECT_EQ(code, 0) << "the loop did not end with the window";
    EXPECT_TRUE(ranDuringRun);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(FileBytes("b.bin"), "earlier");
}

TEST_F(SqveBBinRun, WindowShownAgainAfterAClosedRunConvertsAgain)
{
    bool ranDuringRun = false;
    ClickSqveAnd([&] { form->close(); }, ranDuringRun);
    ASSERT_FALSE(FileExists("b.bin"));

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const std::vector<SeenBox> boxes = Click(form->Button4);

    EXPECT_EQ(FileBytes("b.bin"), std::string(RunLines, '\x41'));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ok");
}

} // namespace

} // namespace bytrow::test
