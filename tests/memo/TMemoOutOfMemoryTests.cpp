// What a person or a screen reader asks of a memo that finds no memory is left
// undone: the memo keeps its text, its caret and its selection, says so once
// (OutOfMemory, which the window shows as "Out of memory."), and goes on.

#include <functional>
#include <memory>
#include <string>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "memo/TMemo.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/DesignedPlaces.h"
#include "tests/support/NamedRow.h"

namespace bytrow::test {

namespace {

// Runs one test body over a table of requests, each made while an AllocationsFail object is alive.
// A row's text, anchor and caret first set the memo up and afterwards serve as the expected
// values, so a request passes only if it changed none of them. The row's prepare step runs before
// that object exists and its ask step runs inside its scope. The general checks wait until the
// scope has closed.
constexpr std::size_t Mb = std::size_t{1} << 20;

struct OutOfMemoryRow : NamedRow {
    std::string text;
    std::size_t anchor;
    std::size_t caret;
    // Before allocations fail, then what is asked while they do.
    std::function<void(TMemo&)> prepare;
    std::function<void(TMemo&)> ask;
};

class MemoOutOfMemory : public ::testing::TestWithParam<OutOfMemoryRow> {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<QWidget>();
        host_->resize(600, 480);
        memo_ = new TMemo(TMemo::Wrapping::None, host_.get());
        memo_->setGeometry(DesignedMemo2);
        host_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
        QApplication::setActiveWindow(host_.get());
        memo_->setFocus();
    }

    std::unique_ptr<QWidget> host_;
    // The host owns the memo as its Qt parent, so this pointer is good only while host_ lives and
    // must not be deleted here.
    TMemo* memo_ = nullptr;
};

TEST_P(MemoOutOfMemory, LeavesTheMemoAsItWasAndSaysSo)
{
    const OutOfMemoryRow& row = GetParam();
    memo_->SetText(row.text);
    memo_->SetSelection(row.anchor, row.caret);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    row.prepare(*memo_);
    int told = 0;
    // Connected after the text and the row's preparation are in place, so only what the request
    // brings about is counted.
    QObject::connect(memo_, &TMemo::OutOfMemory, [&] { ++told; });
    {
        const AllocationsFail fail(Mb);
        row.ask(*memo_);
    }
    // Handles events still waiting before the count is read, so a notice that arrives late, or a
    // second one, is counted too.
    QApplication::processEvents();

    EXPECT_EQ(told, 1);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on failure, and some
    // rows hold two megabytes.
    EXPECT_TRUE(memo_->Text() == row.text) << "the text changed";
    EXPECT_EQ(memo_->Anchor(), row.anchor);
    EXPECT_EQ(memo_->Caret(), row.caret);
    // The memo goes on.
    memo_->SetCaret(0);
    QTest::keyClicks(memo_, QStringLiteral("z"));
    std::string typed = "z";
    // Only the first four bytes are compared: "abc" must now begin "zabc", and Big must begin
    // "zxxx".
    typed += row.text.substr(0, 3);
    EXPECT_EQ(memo_->Text().substr(0, 4), typed);
}

const std::string Big(2 * Mb, 'x');

void SetClipboard(const std::string& text)
{
    QApplication::clipboard()->setText(QString::fromLatin1(text));
}

// In the growing paste the clipboard holds only half of Mb, 524,288 bytes, but the finished text
// would need 2,621,440.
INSTANTIATE_TEST_SUITE_P(Asked, MemoOutOfMemory,
    ::testing::Values(OutOfMemoryRow{"PasteOfTwoMegabytes", "abc", 1, 1, [](TMemo&) { SetClipboard(Big); },
                          [](TMemo& memo) { QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier); }},
        OutOfMemoryRow{"PasteThatMakesTheTextGrow", Big, Big.size(), Big.size(),
            [](TMemo&) { SetClipboard(std::string(Mb / 2, 'y')); },
            [](TMemo& memo) { QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier); }},
        OutOfMemoryRow{"CopyOfTwoMegabytes", Big, 0, Big.size(), [](TMemo&) {},
            [](TMemo& memo) {
                QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
                // Checked here because the shared test body never looks at the clipboard.
                EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
            }},
        OutOfMemoryRow{"CutOfTwoMegabytes", Big, 0, Big.size(), [](TMemo&) {},
            [](TMemo& memo) { QTest::keyClick(&memo, Qt::Key_X, Qt::ControlModifier); }},
        OutOfMemoryRow{"ScreenReaderReadsTwoMegabytes", Big, 3, 3, [](TMemo&) {},
            [](TMemo& memo) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&memo);
                // A fatal assertion leaves only this lambda, so the shared checks still run after
                // it.
                ASSERT_NE(accessible, nullptr);
                EXPECT_EQ(accessible->textInterface()->text(0, -1), QString());
            }},
        OutOfMemoryRow{"ScreenReaderInsertsTwoMegabytes", "abc", 1, 1, [](TMemo&) {},
            [](TMemo& memo) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&memo);
                ASSERT_NE(accessible, nullptr);
                accessible->editableTextInterface()->insertText(1, QString::fromLatin1(Big));
            }}),
    RowName);

} // namespace

} // namespace bytrow::test
