// Saves on a slow disk, run by CTest with the slow-disk shim (every flush of
// a directory takes 300 ms; run without it, these tests skip). Once the new
// file is in place the command ends as done: the progress box says it is
// finishing, Cancel then changes nothing, and the window keeps answering
// while the directory is flushed.

#include <atomic>
#include <set>
#include <string>

#include <QPushButton>
#include <QTimer>

#include "app/Unit1.h"
#include "memo/TMemo.h"
#include "tests/support/TestFiles.h"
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
    WhenBoxShows cancel(*form, QStringLiteral("Finishing b.bin"));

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
    WhenBoxShows cancel(*form, QStringLiteral("Finishing b.txt"));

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
    int turns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (flushing->load() > 0)
            ++turns;
    });
    timer.start(0);

    EXPECT_TRUE(Click(form->Button1).empty());

    // 300 ms of flushing, the events looked at every 10 ms.
    EXPECT_GE(turns, 5) << "turns of the event loop while the directory was flushed";
    EXPECT_EQ(FileBytes("b.txt"), "0x55,\r\n");
}

} // namespace

} // namespace bytrow::test
