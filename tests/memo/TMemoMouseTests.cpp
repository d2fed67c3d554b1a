// The mouse and the scroll bars through the real memo, as a person uses
// them: the text, the selection and where the view stands after each case.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include "memo/TMemo.h"
#include "memo/TMemoMouse.h"
#include "tests/support/DesignedPlaces.h"
#include "tests/support/NamedRow.h"

namespace bytrow::test {

namespace {

using Wrapping = TMemo::Wrapping;

// A hundred lines of sixteen literals: far wider and taller than Memo2.
std::string LongRows()
{
    std::string text;
    for (int line = 0; line < 100; ++line) {
        for (int i = 0; i < 16; ++i)
            text += "0x" + std::string(1, "0123456789ABCDEF"[line % 16]) + "0123456789ABCDEF"[i] + ",";
        text += "\r\n";
    }
    return text;
}

// Where the byte at `pos` is, a pixel into it, in the viewport.
QPoint PointOf(const TMemo& memo, std::size_t pos)
{
    const QRect rect = memo.CharacterRect(pos);
    return {rect.left() + 1, rect.center().y()};
}

QScrollBar* Bar(TMemo& memo, Qt::Orientation orientation)
{
    return orientation == Qt::Vertical ? memo.verticalScrollBar() : memo.horizontalScrollBar();
}

// A scroll bar as its style draws it, to find where its parts stand.
QStyleOptionSlider BarOption(const QScrollBar& bar)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return option;
}

// What a person does, one step of a case.
using Action = std::function<void(TMemo&)>;

// A click on a part of a scroll bar: an arrow (QStyle::SC_ScrollBarAddLine,
// SC_ScrollBarSubLine) or the groove beside the thumb (SC_ScrollBarAddPage).
Action ClickBar(Qt::Orientation orientation, QStyle::SubControl part)
{
    return [=](TMemo& memo) {
        QScrollBar* bar = Bar(memo, orientation);
        const QStyleOptionSlider option = BarOption(*bar);
        const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
        ASSERT_TRUE(rect.isValid());
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, rect.center());
    };
}

// The thumb dragged `by` pixels along its bar.
Action DragThumb(Qt::Orientation orientation, int by)
{
    return [=](TMemo& memo) {
        QScrollBar* bar = Bar(memo, orientation);
        const QStyleOptionSlider option = BarOption(*bar);
        const QPoint from = bar->style()
                                ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
                                .center();
        const QPoint to = from + (orientation == Qt::Vertical ? QPoint(0, by) : QPoint(by, 0));
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(bar, (from + to) / 2);
        QTest::mouseMove(bar, to);
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
    };
}

// A wheel turned one notch: down (negative y) or to the right (negative x).
Action Wheel(QPoint angle)
{
    return [=](TMemo& memo) {
        const QPoint at = memo.viewport()->rect().center();
        QWheelEvent wheel(at, memo.viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(memo.viewport(), &wheel);
    };
}

Action Click(std::size_t pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [=](TMemo& memo) { QTest::mouseClick(memo.viewport(), Qt::LeftButton, modifiers, PointOf(memo, pos)); };
}

Action DoubleClick(std::size_t pos)
{
    return
        [=](TMemo& memo) { QTest::mouseDClick(memo.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(memo, pos)); };
}

// A double click somewhere right of the last byte of row `row`.
Action DoubleClickPastRowEnd(std::size_t pos)
{
    return [=](TMemo& memo) {
        const QPoint at(memo.viewport()->width() - 10, PointOf(memo, pos).y());
        QTest::mouseDClick(memo.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
}

Action TripleClick(std::size_t pos)
{
    return [=](TMemo& memo) {
        QTest::mouseDClick(memo.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(memo, pos));
        QTest::mouseClick(memo.viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(memo, pos));
    };
}

// A press at `pos`, the pointer taken `by` pixels past the memo's edge on
// `side` (Qt::AlignTop, AlignBottom, AlignLeft or AlignRight), kept still
// there until the memo has scrolled toward it (ten seconds at the most),
// then let go.
Action DragPast(std::size_t pos, Qt::Alignment side, int by)
{
    return [=](TMemo& memo) {
        const QPoint from = PointOf(memo, pos);
        const QRect inside = memo.viewport()->rect();
        QPoint to = from;
        if (side == Qt::AlignTop)
            to.setY(inside.top() - by);
        else if (side == Qt::AlignBottom)
            to.setY(inside.bottom() + by);
        else if (side == Qt::AlignLeft)
            to.setX(inside.left() - by);
        else
            to.setX(inside.right() + by);
        QTest::mousePress(memo.viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(memo.viewport(), to);
        QApplication::processEvents();
        const auto top = static_cast<int>(memo.FirstVisibleLine());
        const int x = memo.HorizontalOffset();
        // Held still, the pointer keeps the memo scrolling toward it.
        const auto scrolled = [&] {
            if (side == Qt::AlignTop)
                return static_cast<int>(memo.FirstVisibleLine()) < top;
            if (side == Qt::AlignBottom)
                return static_cast<int>(memo.FirstVisibleLine()) > top;
            if (side == Qt::AlignLeft)
                return memo.HorizontalOffset() < x;
            return memo.HorizontalOffset() > x;
        };
        EXPECT_TRUE(QTest::qWaitFor(scrolled, 10'000)) << "held still";
        QTest::mouseRelease(memo.viewport(), Qt::LeftButton, Qt::NoModifier, to);
        // Selected from where the press was to where the memo went.
        EXPECT_EQ(memo.Anchor(), pos);
        EXPECT_NE(memo.Caret(), pos);
    };
}

Action Type(const char* text)
{
    return [=](TMemo& memo) { QTest::keyClicks(&memo, QString::fromLatin1(text)); };
}

// The selection dragged with the mouse to the place `to`, `modifiers` held
// (Ctrl copies), as the display delivers a person's mouse: once the drag has
// started it runs a loop of its own, and the pointer goes on from there.
Action DragSelectionTo(std::size_t to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [=](TMemo& memo) {
        QWidget* viewport = memo.viewport();
        const QPoint from = PointOf(memo, memo.SelectionStart() + 1);
        const QPoint target = PointOf(memo, to);
        const auto send = [=](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, modifiers);
            QApplication::sendEvent(viewport, &event);
        };
        const auto released = std::make_shared<bool>(false);
        QTimer::singleShot(50, viewport, [=] {
            send(QEvent::MouseMove, target, Qt::NoButton, Qt::LeftButton);
            QTimer::singleShot(50, viewport, [=] {
                send(QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton);
                *released = true;
            });
        });
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(QApplication::startDragDistance() + 1, 0), Qt::NoButton, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([=] { return *released; }, 10'000)) << "the drag was not let go";
        QApplication::processEvents();
    };
}

// `text` dragged from another program and dropped at the place `at`.
Action DropText(std::size_t at, const QString& text)
{
    return [=](TMemo& memo) {
        QMimeData data;
        data.setText(text);
        const QPoint point = PointOf(memo, at);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo.viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent move(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo.viewport(), &move);
        QDropEvent drop(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo.viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
    };
}

Action Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [=](TMemo& memo) { QTest::keyClick(&memo, key, modifiers); };
}

Action Select(std::size_t anchor, std::size_t caret)
{
    return [=](TMemo& memo) { memo.SetSelection(anchor, caret); };
}

// The caret put at `pos` by a program, which scrolls it into view.
Action CaretAt(std::size_t pos)
{
    return [=](TMemo& memo) { memo.SetCaret(pos); };
}

// How far the view moved along one axis from where it stood before the
// actions: not at all, by a step of its scroll bar (a row, or the bar's
// single step sideways), by a wheel's notch (that many steps), by a page
// (the rows shown, or the viewport's width), somewhere further on, or back
// toward the start.
enum class Moved { No, Step, Notch, Page, On, Back };

struct MouseRow : NamedRow {
    Wrapping wrapping;
    std::string text;
    // Before the actions; the view then is where they start from.
    std::vector<Action> setUp;
    std::vector<Action> actions;
    Moved down;
    Moved right;
    // The selection after, as (anchor, caret); none where it depends on how
    // long the memo scrolled.
    std::optional<std::pair<std::size_t, std::size_t>> selection;
    // The text after, when the actions typed.
    std::optional<std::string> after;
    // A drag and drop within the program: only where the platform has one
    // (not the offscreen one).
    bool drags = false;
};

class MemoMouse : public ::testing::TestWithParam<MouseRow> {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<QWidget>();
        host_->resize(600, 480);
        memo_ = new TMemo(GetParam().wrapping, host_.get());
        memo_->setGeometry(GetParam().wrapping == Wrapping::Words ? DesignedMemo1 : DesignedMemo2);
        host_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
        QApplication::setActiveWindow(host_.get());
        memo_->setFocus();
    }

    std::unique_ptr<QWidget> host_;
    TMemo* memo_ = nullptr;
};

// How far `now` stands from `before` by the measure of `moved`.
void ExpectMoved(Moved moved, int before, int now, int step, int page, const char* axis)
{
    const int notch = QApplication::wheelScrollLines() * step;
    switch (moved) {
    case Moved::No: EXPECT_EQ(now, before) << axis; break;
    case Moved::Step: EXPECT_EQ(now, before + step) << axis; break;
    case Moved::Notch: EXPECT_EQ(now, before + notch) << axis; break;
    case Moved::Page: EXPECT_EQ(now, before + page) << axis; break;
    case Moved::On: EXPECT_GT(now, before) << axis; break;
    case Moved::Back: EXPECT_LT(now, before) << axis; break;
    }
}

TEST_P(MemoMouse, SelectionAndView)
{
    const MouseRow& row = GetParam();
    if (row.drags && QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "the offscreen platform drags and drops nothing";
    memo_->SetText(row.text);
    memo_->viewport()->repaint();
    QApplication::processEvents();
    for (const Action& action : row.setUp)
        action(*memo_);
    QApplication::processEvents();
    const int top = static_cast<int>(memo_->FirstVisibleLine());
    const int x = memo_->HorizontalOffset();
    for (const Action& action : row.actions) {
        action(*memo_);
        ASSERT_FALSE(HasFatalFailure());
        QApplication::processEvents();
    }

    ExpectMoved(row.down, top, static_cast<int>(memo_->FirstVisibleLine()), 1, static_cast<int>(memo_->LinesOnScreen()),
        "rows down");
    QScrollBar* across = memo_->horizontalScrollBar();
    ExpectMoved(row.right, x, memo_->HorizontalOffset(), across->singleStep(), across->pageStep(), "pixels right");
    // The bars show where the view stands.
    EXPECT_EQ(memo_->verticalScrollBar()->value(), static_cast<int>(memo_->FirstVisibleLine()));
    if (row.wrapping == Wrapping::None) {
        EXPECT_EQ(across->value(), memo_->HorizontalOffset());
    }
    if (row.selection) {
        EXPECT_EQ(memo_->Anchor(), row.selection->first);
        EXPECT_EQ(memo_->Caret(), row.selection->second);
    }
    EXPECT_EQ(memo_->Text(), row.after.value_or(row.text));
}

const std::string Rows = LongRows();
// Where the first row ends, and a place in the middle of row 60.
constexpr std::size_t RowEnd = 80;
constexpr std::size_t Row60 = 60 * 82 + 40;
const std::string Lines = "second line\r\n\r\nlast";
const std::string Words = "abc def\r\nxyz";
const std::string Blanks = "  word   ab\tcd";

INSTANTIATE_TEST_SUITE_P(Bars, MemoMouse,
    ::testing::Values(MouseRow{"ArrowDown", Wrapping::None, Rows, {},
                          {ClickBar(Qt::Vertical, QStyle::SC_ScrollBarAddLine)}, Moved::Step, Moved::No, {{0, 0}}, {}},
        MouseRow{"GrooveBelowTheThumb", Wrapping::None, Rows, {}, {ClickBar(Qt::Vertical, QStyle::SC_ScrollBarAddPage)},
            Moved::Page, Moved::No, {{0, 0}}, {}},
        MouseRow{"ThumbDraggedDown", Wrapping::None, Rows, {}, {DragThumb(Qt::Vertical, 40)}, Moved::On, Moved::No,
            {{0, 0}}, {}},
        MouseRow{"WheelDown", Wrapping::None, Rows, {}, {Wheel({0, -120})}, Moved::Notch, Moved::No, {{0, 0}}, {}},
        MouseRow{"WheelDownInTheWrappingMemo", Wrapping::Words, Rows, {}, {Wheel({0, -120})}, Moved::Notch, Moved::No,
            {{0, 0}}, {}},
        MouseRow{"ArrowRight", Wrapping::None, Rows, {}, {ClickBar(Qt::Horizontal, QStyle::SC_ScrollBarAddLine)},
            Moved::No, Moved::Step, {{0, 0}}, {}},
        MouseRow{"GrooveRightOfTheThumb", Wrapping::None, Rows, {},
            {ClickBar(Qt::Horizontal, QStyle::SC_ScrollBarAddPage)}, Moved::No, Moved::Page, {{0, 0}}, {}},
        MouseRow{"ArrowLeftBack", Wrapping::None, Rows, {ClickBar(Qt::Horizontal, QStyle::SC_ScrollBarAddPage)},
            {ClickBar(Qt::Horizontal, QStyle::SC_ScrollBarSubLine)}, Moved::No, Moved::Back, {{0, 0}}, {}},
        MouseRow{"ThumbDraggedRight", Wrapping::None, Rows, {}, {DragThumb(Qt::Horizontal, 40)}, Moved::No, Moved::On,
            {{0, 0}}, {}},
        MouseRow{"WheelRight", Wrapping::None, Rows, {}, {Wheel({-120, 0})}, Moved::No, Moved::Notch, {{0, 0}}, {}},
        MouseRow{"WheelSidewaysInTheWrappingMemo", Wrapping::Words, Rows, {}, {Wheel({-120, 0})}, Moved::No, Moved::No,
            {{0, 0}}, {}}),
    RowName);

INSTANTIATE_TEST_SUITE_P(Drags, MemoMouse,
    ::testing::Values(MouseRow{"PastTheBottom", Wrapping::None, Rows, {}, {DragPast(2, Qt::AlignBottom, 30)}, Moved::On,
                          Moved::No, {}, {}},
        MouseRow{"PastTheTop", Wrapping::None, Rows, {CaretAt(Row60)}, {DragPast(Row60, Qt::AlignTop, 30)}, Moved::Back,
            Moved::No, {}, {}},
        MouseRow{"PastTheRightEdge", Wrapping::None, Rows, {}, {DragPast(2, Qt::AlignRight, 30)}, Moved::No, Moved::On,
            {}, {}},
        MouseRow{"PastTheLeftEdge", Wrapping::None, Rows, {CaretAt(RowEnd)}, {DragPast(RowEnd, Qt::AlignLeft, 30)},
            Moved::No, Moved::Back, {}, {}}),
    RowName);

INSTANTIATE_TEST_SUITE_P(Clicks, MemoMouse,
    ::testing::Values(
        MouseRow{"ClickPutsTheCaret", Wrapping::Words, Words, {}, {Click(5)}, Moved::No, Moved::No, {{5, 5}}, {}},
        MouseRow{"ShiftClickSelectsToIt", Wrapping::Words, Words, {}, {Click(1), Click(10, Qt::ShiftModifier)},
            Moved::No, Moved::No, {{1, 10}}, {}},
        MouseRow{"DoubleClickSelectsAWord", Wrapping::Words, Words, {}, {DoubleClick(5)}, Moved::No, Moved::No,
            {{4, 7}}, {}},
        MouseRow{"DoubleClickOnAnEmptyLineSelectsNothing", Wrapping::Words, Lines, {}, {DoubleClick(13), Type("X")},
            Moved::No, Moved::No, {{14, 14}}, "second line\r\nX\r\nlast"},
        MouseRow{"DoubleClickPastALineSelectsItsLastWord", Wrapping::Words, Words, {}, {DoubleClickPastRowEnd(0)},
            Moved::No, Moved::No, {{4, 7}}, {}},
        MouseRow{"DoubleClickOnABlankSelectsTheWordBeforeIt", Wrapping::Words, Blanks, {}, {DoubleClick(7)}, Moved::No,
            Moved::No, {{2, 6}}, {}},
        MouseRow{"DoubleClickOnBlanksThatStartALineSelectsTheWordAfter", Wrapping::Words, Blanks, {}, {DoubleClick(0)},
            Moved::No, Moved::No, {{2, 6}}, {}},
        MouseRow{"DoubleClickOnATabSelectsTheWordBeforeIt", Wrapping::Words, Blanks, {}, {DoubleClick(11)}, Moved::No,
            Moved::No, {{9, 11}}, {}},
        MouseRow{"ShiftClickAfterADoubleClickGoesOnByWords", Wrapping::Words, Words, {},
            {DoubleClick(5), Click(1, Qt::ShiftModifier)}, Moved::No, Moved::No, {{7, 0}}, {}},
        MouseRow{"ShiftClickAfterADoubleClickGoesOnByWordsToTheRight", Wrapping::Words, Words, {},
            {DoubleClick(1), Click(10, Qt::ShiftModifier)}, Moved::No, Moved::No, {{0, 12}}, {}},
        MouseRow{"ShiftClickAfterAClickGoesByCharacters", Wrapping::Words, Words, {},
            {DoubleClick(1), Click(5), Click(10, Qt::ShiftModifier)}, Moved::No, Moved::No, {{5, 10}}, {}},
        MouseRow{"ShiftClickAfterATripleClickGoesOnByLines", Wrapping::Words, Words, {},
            {TripleClick(1), Click(10, Qt::ShiftModifier)}, Moved::No, Moved::No, {{0, 12}}, {}},
        MouseRow{"TripleClickSelectsTheLineWithItsBreak", Wrapping::Words, Words, {}, {TripleClick(5)}, Moved::No,
            Moved::No, {{0, 9}}, {}}),
    RowName);

INSTANTIATE_TEST_SUITE_P(DragAndDrop, MemoMouse,
    ::testing::Values(MouseRow{"ClickInTheSelectionPutsTheCaret", Wrapping::Words, Words, {Select(0, 7)}, {Click(5)},
                          Moved::No, Moved::No, {{5, 5}}, {}},
        MouseRow{"DropFromAnotherProgram", Wrapping::Words, Words, {}, {DropText(4, QStringLiteral("XY\u20ac"))},
            Moved::No, Moved::No, {{7, 7}}, "abc XY?def\r\nxyz"},
        MouseRow{"DroppedLineBreaksAreCrLf", Wrapping::Words, Words, {}, {DropText(3, QStringLiteral("1\n2"))},
            Moved::No, Moved::No, {{7, 7}}, "abc1\r\n2 def\r\nxyz"},
        MouseRow{"DropIsOneUndoStep", Wrapping::Words, Words, {},
            {DropText(4, "XY"), Press(Qt::Key_Z, Qt::ControlModifier)}, Moved::No, Moved::No, {{4, 4}}, {}},
        MouseRow{"DragMovesTheSelection", Wrapping::Words, Words, {Select(0, 3)}, {DragSelectionTo(7)}, Moved::No,
            Moved::No, {{7, 7}}, " defabc\r\nxyz", true},
        MouseRow{"DragMoveIsOneUndoStep", Wrapping::Words, Words, {Select(0, 3)},
            {DragSelectionTo(7), Press(Qt::Key_Z, Qt::ControlModifier)}, Moved::No, Moved::No, {}, {}, true},
        MouseRow{"CtrlDragCopiesTheSelection", Wrapping::Words, Words, {Select(0, 3)},
            {DragSelectionTo(7, Qt::ControlModifier)}, Moved::No, Moved::No, {{10, 10}}, "abc defabc\r\nxyz", true},
        MouseRow{"DroppedOnItselfStaysWithTheCaretAfterIt", Wrapping::Words, Words, {Select(0, 3)},
            {DragSelectionTo(1)}, Moved::No, Moved::No, {{3, 3}}, {}, true}),
    RowName);

// The selection dragged from one memo into another moves there: it goes in
// where it is dropped and out of the memo it came from.
TEST(MemoDragBetweenMemos, MovesTheSelection)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "the offscreen platform drags and drops nothing";
    QWidget host;
    host.resize(600, 480);
    auto* from = new TMemo(Wrapping::Words, &host);
    from->setGeometry(DesignedMemo1);
    auto* to = new TMemo(Wrapping::None, &host);
    to->setGeometry(DesignedMemo2);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    from->SetText("55 8B EC");
    to->SetText("0x55,");
    from->SetSelection(3, 5);
    QApplication::processEvents();
    const QPoint start = PointOf(*from, 4);
    const QPoint target = from->viewport()->mapFromGlobal(to->viewport()->mapToGlobal(PointOf(*to, 5)));
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, from->viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(from->viewport(), &event);
    };
    bool released = false;
    QTimer::singleShot(50, &host, [&] {
        send(QEvent::MouseMove, target, Qt::NoButton, Qt::LeftButton);
        QTimer::singleShot(50, &host, [&] {
            send(QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton);
            released = true;
        });
    });
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(QApplication::startDragDistance() + 1, 0), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return released; }, 10'000)) << "the drag was not let go";
    QApplication::processEvents();
    EXPECT_EQ(to->Text(), "0x55,8B");
    EXPECT_EQ(from->Text(), "55  EC");
}

// The further past the edge the pointer is held, the faster the memo
// scrolls, down and sideways alike: each of its steps goes further.
TEST(MemoDrag, FurtherPastTheEdgeScrollsFaster)
{
    QWidget host;
    host.resize(600, 480);
    auto* memo = new TMemo(Wrapping::None, &host);
    memo->setGeometry(DesignedMemo2);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    memo->SetText(LongRows());
    memo->viewport()->repaint();
    QApplication::processEvents();
    // How far the view goes in its first step, down in rows or right in
    // pixels, with the pointer `by` pixels past the bottom or the right
    // edge: the same time by the memo's clock, 100 ms a look.
    std::int64_t now = 0;
    memo->SetClock([&] { return now += 100; });
    const auto scrolled = [&](Qt::Alignment side, int by) {
        memo->SetCaret(0);
        QApplication::processEvents();
        const QPoint from = PointOf(*memo, 2);
        const QRect inside = memo->viewport()->rect();
        const QPoint to = side == Qt::AlignBottom ? QPoint(from.x(), inside.bottom() + by)
                                                  : QPoint(inside.right() + by, from.y());
        const auto view = [&] {
            return side == Qt::AlignBottom ? static_cast<int>(memo->FirstVisibleLine()) : memo->HorizontalOffset();
        };
        const int before = view();
        QTest::mousePress(memo->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(memo->viewport(), to);
        EXPECT_TRUE(QTest::qWaitFor([&] { return view() != before; }));
        QTest::mouseRelease(memo->viewport(), Qt::LeftButton, Qt::NoModifier, to);
        return view() - before;
    };
    EXPECT_GT(scrolled(Qt::AlignBottom, 60), scrolled(Qt::AlignBottom, 2));
    EXPECT_GT(scrolled(Qt::AlignRight, 60), scrolled(Qt::AlignRight, 2));
    memo->SetClock({});
}

// Rows a second with the pointer held so far past the edge, as a
// QPlainTextEdit scrolls: 4,900 / d² ms a row, d at least 7 pixels, and as
// fast as a window goes at the most.
struct RateRow : NamedRow {
    int pixels;
    double rowsPerSecond;
};

class MemoAutoScrollRate : public ::testing::TestWithParam<RateRow> {};

TEST_P(MemoAutoScrollRate, GrowsWithTheSquareOfTheDistance)
{
    EXPECT_NEAR(TMemoMouse::RowsPerSecondPast(GetParam().pixels), GetParam().rowsPerSecond, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Distances, MemoAutoScrollRate,
    ::testing::Values(RateRow{"AtTheEdge", 0, 10}, RateRow{"SevenPixels", 7, 10}, RateRow{"TwentyPixels", 20, 81.63},
        RateRow{"SixtyPixels", 60, 734.69}, RateRow{"FarPast", 150, TMemoMouse::MostRowsPerSecond}),
    RowName);

// Held 20 pixels below the memo, by the memo's clock, which goes 100 ms
// on at each look: each step scrolls the rows due in that time, 8.16 rows,
// the fractions kept for the next.
TEST(MemoDrag, ScrollsTheRowsDueByTheClock)
{
    QWidget host;
    host.resize(600, 480);
    auto* memo = new TMemo(Wrapping::None, &host);
    memo->setGeometry(DesignedMemo2);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    memo->SetText(LongRows());
    memo->viewport()->repaint();
    QApplication::processEvents();
    std::int64_t now = 0;
    memo->SetClock([&] { return now += 100; });
    const QPoint from = PointOf(*memo, 2);
    const QPoint to(from.x(), memo->viewport()->rect().bottom() + 20);
    QTest::mousePress(memo->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(memo->viewport(), to);
    std::vector<std::size_t> tops{memo->FirstVisibleLine()};
    while (tops.size() < 3) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return memo->FirstVisibleLine() != tops.back(); }));
        tops.push_back(memo->FirstVisibleLine());
    }
    QTest::mouseRelease(memo->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    memo->SetClock({});
    EXPECT_EQ(tops, (std::vector<std::size_t>{0, 8, 16}));
}

// A drag past the bottom of a memo whose last row shows selects to the end
// of the text, as a QPlainTextEdit does, wherever the pointer is sideways.
TEST(MemoDrag, PastTheBottomOfTheLastRowSelectsToTheEnd)
{
    QWidget host;
    host.resize(600, 480);
    auto* memo = new TMemo(Wrapping::Words, &host);
    memo->setGeometry(DesignedMemo1);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    memo->SetText("abc def\r\nxyz and more");
    memo->viewport()->repaint();
    QApplication::processEvents();
    const QPoint from = PointOf(*memo, 1);
    const QPoint to(from.x(), memo->viewport()->rect().bottom() + 30);
    QTest::mousePress(memo->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(memo->viewport(), to);
    QTest::mouseRelease(memo->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(memo->Anchor(), 1u);
    EXPECT_EQ(memo->Caret(), memo->Model().Size());
}

} // namespace

} // namespace bytrow::test
