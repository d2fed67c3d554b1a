// Saves on a slow disk, run by CTest with the slow-disk shim (run without it,
// these tests skip); each test holds the directory's flush until it has seen
// what it looks for. Once the new file is in place the command ends as done:
// the progress box says it is finishing, Cancel then changes nothing, and the
// window keeps answering while the directory is flushed.

#include <atomic>
#include <set>
#include <string>

#include <QPushButton>
#include <QTimer>

#include "app/Unit1.h"
#include "memo/TMemo.h"
#include "tests/support/TestFiles.h"
#include "tests/support/posix/HeldDirectoryFlushes.h"
#include "tests/support/posix/SlowDisk.h"
#include "tests/window/FormTest.h"
#include "tests/window/WhenBoxShows.h"

namespace bytrow::test {

namespace {

using SlowDiskCommand = FormTest;

TEST_F(SlowDiskCommand, CancelWhileSqveBBinFinishesStillEndsWithOk)
{
    if (DirectoryFlushesUnderWay() == nullptr)
        GTEST_SKIP() << "runs under the slow-disk shim (ctest -R SlowDisk)";
    PutFile("b.bin", "earlier");
    form->Memo1->SetText("55\r\n8B\r\n");
    form->SetProgressDelay(0);
    HeldDirectoryFlushes held;
    WhenBoxShows cancel(*form, QStringLiteral("Finishing b.bin"), [&] {
        ClickCancel(*form);
        held.Release();
    });

    const std::vector<SeenBox> boxes = Click(form->Button4);

    EXPECT_TRUE(cancel.shown);
    EXPECT_EQ(cancel.cancelText, "Cancel");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ok");
    EXPECT_EQ(FileBytes("b.bin"), "\x55\x8B");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.bin"}));
    EXPECT_TRUE(NoProgressBox(*form));
}

TEST_F(SlowDiskCommand, CancelWhileSaveBTxtFinishesKeepsTheNewFile)
{
    if (DirectoryFlushesUnderWay() == nullptr)
        GTEST_SKIP() << "runs under the slow-disk shim (ctest -R SlowDisk)";
    PutFile("b.txt", "earlier rows\r\n");
    form->Memo2->SetText("0x55,\r\n");
    form->SetProgressDelay(0);
    HeldDirectoryFlushes held;
    WhenBoxShows cancel(*form, QStringLiteral("Finishing b.txt"), [&] {
        ClickCancel(*form);
        held.Release();
    });

    EXPECT_TRUE(Click(form->Button1).empty());

    EXPECT_TRUE(cancel.shown);
    EXPECT_EQ(FileBytes("b.txt"), "0x55,\r\n");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.txt"}));
    EXPECT_TRUE(NoProgressBox(*form));
}

TEST_F(SlowDiskCommand, WindowAnswersWhileTheDirectoryIsFlushed)
{
    std::atomic<int>* const flushing = DirectoryFlushesUnderWay();
    if (flushing == nullptr)
        GTEST_SKIP() << "runs under the slow-disk shim (ctest -R SlowDisk)";
    form->Memo2->SetText("0x55,\r\n");
    // The flush lasts until the event loop has turned a few times in it; a
    // window that does not answer meanwhile keeps it for the shim's minute.
    constexpr int Turns = 5;
    HeldDirectoryFlushes held;
    int turns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (flushing->load() > 0 && ++turns == Turns)
            held.Release();
    });
    timer.start(0);

    EXPECT_TRUE(Click(form->Button1).empty());

    EXPECT_GE(turns, Turns) << "turns of the event loop while the directory was flushed";
    EXPECT_EQ(FileBytes("b.txt"), "0x55,\r\n");
}

} // namespace

} // namespace bytrow::test
