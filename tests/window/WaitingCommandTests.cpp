// Commands that wait on a file keep the window answering, show a progress box
// with Cancel once they take long, and leave memos and files as they were when
// cancelled or when the save fails.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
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

#include "tests/support/HeldPipe.h"
#include "tests/support/TestFiles.h"
#include "tests/window/FormTest.h"
#include "app/TMemo.h"

namespace bytrow::test {

namespace {

namespace fs = std::filesystem;

// Watches for the progress box while a click runs, and presses its Cancel
// button once it shows.
class CancelWhenShown {
public:
    CancelWhenShown()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || shown)
                return;
            shown = true;
            modality = box->windowModality();
            auto* cancel = box->findChild<QPushButton*>();
            cancelText = cancel != nullptr ? cancel->text() : QString();
            if (cancel != nullptr)
                QTest::mouseClick(cancel, Qt::LeftButton);
            else
                box->cancel();
        });
        timer_.start();
    }

    bool shown = false;
    Qt::WindowModality modality = Qt::NonModal;
    QString cancelText;

private:
    QTimer timer_;
};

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
    CancelWhenShown cancel;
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
    CancelWhenShown cancel;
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

} // namespace

} // namespace bytrow::test
