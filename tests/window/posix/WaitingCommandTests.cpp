// Commands that wait on a file keep the window answering, show a progress box
// with Cancel once they take long, and leave memos and files as they were when
// cancelled or when the save fails.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/posix/HeldPipe.h"
#include "tests/support/NamedRow.h"
#include "tests/support/TestFiles.h"
#include "tests/window/FormTest.h"
#include "tests/window/WhenBoxShows.h"
#include "memo/TMemo.h"
#include "app/Unit1.h"

namespace bytrow::test {

namespace {

namespace fs = std::filesystem;

std::string Lines(std::size_t count, const std::string& line)
{
    std::string text;
    text.reserve(count * (line.size() + 2));
    for (std::size_t i = 0; i < count; ++i)
        text += line + "\r\n";
    return text;
}

using WaitingCommand = FormTest;

TEST_F(WaitingCommand, LoadFromAPipeWaitsForItsWriterWithEventsHandled)
{
    HeldPipe writer("a.txt");
    writer.Write("55 8B ");
    // Runs on the window's thread: only a load that handles its events lets
    // the rest of the input come.
    QTimer::singleShot(100, [&] {
        writer.Write("EC ");
        writer.Close();
    });
    EXPECT_TRUE(Click(form->Button2).empty());
    EXPECT_EQ(form->Memo1->Text(), "55\r\n8B\r\nEC\r\n");
}

TEST_F(WaitingCommand, CancelledLoadLeavesMemo1AsItWas)
{
    form->Memo1->SetText("typed by hand\r\n");
    HeldPipe writer("a.txt");
    writer.Write("55 8B ");
    WhenBoxShows cancel(*form);
    EXPECT_TRUE(Click(form->Button2).empty());
    EXPECT_TRUE(cancel.shown);
    EXPECT_EQ(cancel.modality, Qt::WindowModal);
    EXPECT_EQ(cancel.cancelText, "Cancel");
    EXPECT_EQ(form->Memo1->Text(), "typed by hand\r\n");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WaitingCommand, CancelledSaveIntoAPipeNobodyReadsEndsTheCommand)
{
    ASSERT_EQ(::mkfifo("b.txt", 0600), 0) << std::strerror(errno);
    const int reader = ::open("b.txt", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // More than the pipe holds.
    form->Memo2->SetText(std::string(1 << 20, 'A'));
    WhenBoxShows cancel(*form);
    EXPECT_TRUE(Click(form->Button1).empty());
    ::close(reader);
    EXPECT_TRUE(cancel.shown);
    EXPECT_EQ(form->Memo2->Text(), std::string(1 << 20, 'A'));
}

TEST_F(WaitingCommand, LoadFromDevZeroGivesAnEmptyMemo1AtOnce)
{
    fs::create_symlink("/dev/zero", "a.txt");
    form->Memo1->SetText("55\r\n");
    EXPECT_TRUE(Click(form->Button2).empty());
    EXPECT_EQ(form->Memo1->Text(), "");
}

// The disk fills up in the middle of "Save B.txt": the box tells, and the
// earlier "b.txt" stays as it was, with nothing left beside it.
TEST_F(WaitingCommand, SaveThatRunsOutOfDiskKeepsTheEarlierFile)
{
    PutFile("b.txt", "0x01,\r\n");
    form->Memo2->SetText(std::string(100'000, 'A'));
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4096, before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<SeenBox> boxes = Click(form->Button1);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Stream write error.");
    EXPECT_EQ(FileBytes("b.txt"), "0x01,\r\n");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.txt"}));
    EXPECT_EQ(form->Memo2->Text(), std::string(100'000, 'A'));
}

TEST_F(WaitingCommand, LoadIsOneUndoStep)
{
    form->Memo1->setFocus();
    QTest::keyClicks(form->Memo1, "typed");
    PutFile("a.txt", "55 8B ");
    ASSERT_TRUE(Click(form->Button2).empty());
    EXPECT_EQ(form->Memo1->Text(), "55\r\n8B\r\n");
    PutFile("a.txt", "EC ");
    ASSERT_TRUE(Click(form->Button2).empty());
    EXPECT_EQ(form->Memo1->Text(), "EC\r\n");

    form->Memo1->setFocus();
    QTest::keyClick(form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->Memo1->Text(), "55\r\n8B\r\n");
    QTest::keyClick(form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->Memo1->Text(), "typed");
}

TEST_F(WaitingCommand, LoadFromAPipeWaitsForAWriterThatComesLate)
{
    ASSERT_EQ(::mkfifo("a.txt", 0600), 0) << std::strerror(errno);
    form->Memo1->SetText("typed\r\n");
    // The writer opens only once the load is waiting for it: at its first
    // step, which comes while no writer is there.
    std::atomic<bool> waiting = false;
    form->SetStepWatch([&](const QString&) {
        waiting = true;
        return false;
    });
    std::thread writer([&] {
        // Ten seconds at the most: a load that never steps fails.
        for (int i = 0; i < 10'000 && !waiting; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int fd = ::open("a.txt", O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            const std::string values = "55 8B ";
            [[maybe_unused]] const ssize_t written = ::write(fd, values.data(), values.size());
            ::close(fd);
        }
    });
    EXPECT_TRUE(Click(form->Button2).empty());
    writer.join();
    form->SetStepWatch({});
    EXPECT_TRUE(waiting);
    EXPECT_EQ(form->Memo1->Text(), "55\r\n8B\r\n");
}

// "Sqve B.bin" cancelled in each of its phases: no file changes, no "ok",
// and no box is left.
struct CancelPhaseRow : NamedRow {
    const char* phase;
    std::string memo1;
    bool toAPipe; // b.bin a pipe whose reader does not read: the save waits
};

class CancelledSqveBBin : public FormTestWithParam<CancelPhaseRow> {};

TEST_P(CancelledSqveBBin, WritesNothingAndLeavesNoBox)
{
    const CancelPhaseRow& row = GetParam();
    int reader = -1;
    if (row.toAPipe) {
        ASSERT_EQ(::mkfifo("b.bin", 0600), 0) << std::strerror(errno);
        reader = ::open("b.bin", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
    } else {
        PutFile("b.bin", "earlier");
    }
    form->Memo1->SetText(row.memo1);
    form->SetProgressDelay(0);
    WhenBoxShows cancel(*form, QString::fromLatin1(row.phase));

    EXPECT_TRUE(Click(form->Button4).empty()) << "no \"ok\" and no failure";

    EXPECT_TRUE(cancel.shown);
    EXPECT_TRUE(NoProgressBox(*form));
    EXPECT_TRUE(form->Memo1->Text() == row.memo1);
    if (row.toAPipe) {
        ::close(reader);
        EXPECT_TRUE(fs::is_fifo("b.bin"));
    } else {
        EXPECT_EQ(FileBytes("b.bin"), "earlier");
        EXPECT_EQ(FileNames(), (std::set<std::string>{"b.bin"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, CancelledSqveBBin,
    ::testing::Values(
        // Lines too wide for Memo1: their rows are worked out in steps.
        CancelPhaseRow{"ReadingTheLines", "Reading the lines", Lines(100'000, std::string(120, '5')), false},
        CancelPhaseRow{"MakingTheBytes", "Making b.bin", Lines(100'000, "41"), false},
        CancelPhaseRow{"Saving", "Saving b.bin", Lines(300'000, "41"), true}),
    RowName);

// While "Sqve B.bin" makes its bytes its box leaves the window free: another
// command runs to its end in the middle, and the run goes on.
TEST_F(WaitingCommand, OtherCommandsRunWhileSqveBBinShowsItsBox)
{
    form->Memo1->SetText(Lines(100'000, "41"));
    form->SetProgressDelay(0);
    bool clicked = false;
    WhenBoxShows box(*form, QStringLiteral("Making b.bin"), [&] {
        clicked = true;
        QTest::mouseClick(form->Button1, Qt::LeftButton);
    });
    form->Memo2->SetText("0x41,\r\n");

    const std::vector<SeenBox> boxes = Click(form->Button4);

    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.modality, Qt::NonModal);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(FileBytes("b.txt"), "0x41,\r\n") << "\"Save B.txt\" ran in the middle";
    EXPECT_EQ(FileBytes("b.bin"), std::string(100'000, '\x41'));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ok");
    EXPECT_TRUE(NoProgressBox(*form));
}

// A cancelled command leaves the memos' history as it found it: Redo
// brings back nothing of it, and Undo takes back what came before.
TEST_F(WaitingCommand, RedoAfterACancelledLoadChangesNothing)
{
    form->Memo1->SetText("first\r\n");
    form->Memo1->SetText("second\r\n");
    HeldPipe writer("a.txt");
    writer.Write("55 8B ");
    form->SetProgressDelay(0);
    WhenBoxShows cancel(*form);
    EXPECT_TRUE(Click(form->Button2).empty());
    ASSERT_TRUE(cancel.shown);
    EXPECT_EQ(form->Memo1->Text(), "second\r\n");

    form->Memo1->setFocus();
    QTest::keyClick(form->Memo1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form->Memo1->Text(), "second\r\n");
    QTest::keyClick(form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->Memo1->Text(), "first\r\n");
}

TEST_F(WaitingCommand, RedoAfterACancelledLiteralRowsChangesNothing)
{
    form->Memo1->SetText(Lines(100'000, "55"));
    form->Memo2->SetText("earlier rows\r\n");
    form->Memo2->Replace(0, 0, "typed ");
    form->SetProgressDelay(0);
    WhenBoxShows cancel(*form);
    EXPECT_TRUE(Click(form->Button3).empty());
    ASSERT_TRUE(cancel.shown);
    EXPECT_EQ(form->Memo2->Text(), "typed earlier rows\r\n");

    form->Memo2->setFocus();
    QTest::keyClick(form->Memo2, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form->Memo2->Text(), "typed earlier rows\r\n");
    QTest::keyClick(form->Memo2, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->Memo2->Text(), "earlier rows\r\n");
    EXPECT_TRUE(NoProgressBox(*form));
}

} // namespace

} // namespace bytrow::test
