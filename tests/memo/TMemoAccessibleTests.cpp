// What a screen reader sees of a memo: its text, caret and selection, and one
// notice for each change the memo makes, with the right places.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "memo/TMemo.h"

namespace bytrow::test {

namespace {

// A notice an assistive technology would get.
struct Notice {
    QAccessible::Event type;
    int position;
    QString text;
};

std::vector<Notice>* recorded = nullptr;

void Record(QAccessibleEvent* event)
{
    if (recorded == nullptr)
        return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        recorded->push_back({event->type(), inserted->changePosition(), inserted->textInserted()});
        break;
    }
    case QAccessible::TextRemoved: {
        auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        recorded->push_back({event->type(), removed->changePosition(), removed->textRemoved()});
        break;
    }
    case QAccessible::TextCaretMoved: {
        auto* caret = static_cast<QAccessibleTextCursorEvent*>(event);
        recorded->push_back({event->type(), caret->cursorPosition(), QString()});
        break;
    }
    default: break;
    }
}

// A shown memo, as an assistive technology asks it.
class MemoAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<QWidget>();
        host_->resize(400, 300);
        memo_ = new TMemo(TMemo::Wrapping::Words, host_.get());
        memo_->setGeometry(10, 10, 233, 200);
        host_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
    }

    void TearDown() override { host_.reset(); }

    QAccessibleTextInterface* Text() const
    {
        QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(memo_);
        return memo != nullptr ? memo->textInterface() : nullptr;
    }

    std::unique_ptr<QWidget> host_;
    TMemo* memo_ = nullptr;
};

// The same with an assistive technology listening: every notice the memo
// gives is recorded. Qt turns its accessibility on only where such a
// technology's bus is up (as bench/lag.sh starts one); elsewhere these tests
// are skipped.
class MemoNoticeTest : public MemoAccessibleTest {
protected:
    void SetUp() override
    {
        MemoAccessibleTest::SetUp();
        if (HasFatalFailure())
            return;
        previousHandler_ = QAccessible::installUpdateHandler(Record);
        // Active only where an assistive technology's bus is up: the bridge
        // finds out a moment after the start. The offscreen platform has no
        // bridge at all.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            for (int i = 0; i < 200 && !QAccessible::isActive(); ++i)
                QTest::qWait(10);
        }
        if (!QAccessible::isActive()) {
            // Where a session with the accessibility bus was asked for
            // (scripts/a11y-session.sh), its absence is a failure.
            ASSERT_FALSE(qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
                << "Qt's accessibility did not come on";
            GTEST_SKIP() << "no assistive technology listens here";
        }
        recorded = &notices_;
    }

    void TearDown() override
    {
        recorded = nullptr;
        QAccessible::installUpdateHandler(previousHandler_);
        MemoAccessibleTest::TearDown();
    }

    std::vector<Notice> Of(QAccessible::Event type) const
    {
        std::vector<Notice> of;
        for (const auto& notice : notices_)
            if (notice.type == type)
                of.push_back(notice);
        return of;
    }

    std::vector<Notice> notices_;
    QAccessible::UpdateHandler previousHandler_ = nullptr;
};

TEST_F(MemoAccessibleTest, TextIsReadByOffsetsThatAreBytePlaces)
{
    memo_->SetText("55\r\n8B \xE9\r\nEC");
    QAccessibleTextInterface* text = Text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 12);
    EXPECT_EQ(text->text(4, 10), QString::fromLatin1("8B \xE9\r\n"));
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(5, QAccessible::LineBoundary, &start, &end), QString::fromLatin1("8B \xE9\r\n"));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 10);
    EXPECT_EQ(text->textAtOffset(11, QAccessible::LineBoundary, &start, &end), QString("EC"));
    EXPECT_EQ(text->textBeforeOffset(5, QAccessible::LineBoundary, &start, &end), QString("55\r\n"));
    EXPECT_EQ(text->textAfterOffset(5, QAccessible::LineBoundary, &start, &end), QString("EC"));
    EXPECT_EQ(text->textAtOffset(4, QAccessible::CharBoundary, &start, &end), QString("8"));
}

TEST_F(MemoAccessibleTest, CaretAndSelectionAreTheMemos)
{
    memo_->SetText("0x55,0x8B,\r\n");
    memo_->SetSelection(5, 10);
    QAccessibleTextInterface* text = Text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->cursorPosition(), 10);
    ASSERT_EQ(text->selectionCount(), 1);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 10);
    text->setCursorPosition(2);
    EXPECT_EQ(text->selectionCount(), 0);
    EXPECT_EQ(memo_->Caret(), 2u);
}

TEST_F(MemoAccessibleTest, EditsThroughTheInterfaceReachTheMemo)
{
    memo_->SetText("55\r\n");
    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(memo_);
    ASSERT_NE(memo, nullptr);
    ASSERT_NE(memo->editableTextInterface(), nullptr);
    memo->editableTextInterface()->insertText(4, "8B\r\n");
    memo->editableTextInterface()->replaceText(0, 2, QString::fromLatin1("\xE9"));
    memo->editableTextInterface()->deleteText(1, 3);
    EXPECT_EQ(memo_->Text(),
        "\xE9"
        "8B\r\n");
}

TEST_F(MemoNoticeTest, ReplacedTextIsNoticedOnceRemovedAndOnceInserted)
{
    memo_->SetText("typed");
    notices_.clear();
    memo_->SetText("55\r\n8B\r\n");
    const auto removed = Of(QAccessible::TextRemoved);
    const auto inserted = Of(QAccessible::TextInserted);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].position, 0);
    EXPECT_EQ(removed[0].text, "typed");
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].position, 0);
    EXPECT_EQ(inserted[0].text, "55\r\n8B\r\n");
}

TEST_F(MemoNoticeTest, BigTextIsNoticedInPiecesThatJoinToIt)
{
    std::string big;
    while (big.size() < 700'000)
        big += "8B\r\n";
    memo_->SetText(big);
    const auto inserted = Of(QAccessible::TextInserted);
    ASSERT_GT(inserted.size(), 1u);
    QString joined;
    for (const auto& piece : inserted) {
        EXPECT_EQ(piece.position, joined.size());
        joined += piece.text;
    }
    EXPECT_EQ(joined, QString::fromLatin1(big));
}

TEST_F(MemoNoticeTest, OtherMemoEditedWhileABigTextGoesOutIsNoticedAtOnce)
{
    // Events are handled between the pieces of a big text's notices; an
    // edit of the other memo then is told right away, not at its next edit.
    TMemo other(TMemo::Wrapping::None, host_.get());
    std::string big;
    while (big.size() < 700'000)
        big += "8B\r\n";
    QTimer::singleShot(0, &other, [&other] { other.Replace(0, 0, "x"); });
    memo_->SetText(big);
    const auto inserted = Of(QAccessible::TextInserted);
    EXPECT_TRUE(std::any_of(inserted.begin(), inserted.end(), [](const Notice& notice) { return notice.text == "x"; }));
}

TEST_F(MemoNoticeTest, AppendedRowsAreOneNoticeAtTheEnd)
{
    memo_->SetText("abc");
    notices_.clear();
    memo_->BeginAppend();
    memo_->AppendBatch({"0x55,", "0x8B,"});
    memo_->AppendBatch({"0xEC,"});
    memo_->EndAppend();
    const auto inserted = Of(QAccessible::TextInserted);
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].position, 3);
    EXPECT_EQ(inserted[0].text, "\r\n0x55,\r\n0x8B,\r\n0xEC,");
    EXPECT_TRUE(Of(QAccessible::TextRemoved).empty());
}

TEST_F(MemoNoticeTest, TakenBackAppendIsNoChangeToNotice)
{
    memo_->SetText("abc");
    notices_.clear();
    memo_->BeginAppend();
    memo_->AppendBatch({"0x55,"});
    memo_->CancelAppend();
    EXPECT_EQ(memo_->Text(), "abc");
    EXPECT_TRUE(Of(QAccessible::TextInserted).empty());
    EXPECT_TRUE(Of(QAccessible::TextRemoved).empty());
}

TEST_F(MemoNoticeTest, CaretMovesAreNoticed)
{
    memo_->SetText("55\r\n8B\r\n");
    notices_.clear();
    memo_->SetCaret(4);
    QTest::qWait(50);
    const auto moved = Of(QAccessible::TextCaretMoved);
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back().position, 4);
}

} // namespace

} // namespace bytrow::test
