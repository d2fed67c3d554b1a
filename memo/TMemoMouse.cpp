#include "memo/TMemoMouse.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "conversions/LineBreak.h"
#include "memo/TMemo.h"
#include "memo/TMemoDragDrop.h"
#include "memo/TMemoEditor.h"
#include "memo/TMemoFont.h"
#include "memo/TMemoView.h"
#include "textmodel/CaretMoves.h"

namespace bytrow {

TMemoMouse::TMemoMouse(TMemo& memo, TMemoView& view, TMemoEditor& editor, TMemoDragDrop& dragDrop)
    : memo_(memo)
    , view_(view)
    , editor_(editor)
    , dragDrop_(dragDrop)
{
    autoScroll_.setInterval(AutoScrollMs);
    QObject::connect(&autoScroll_, &QTimer::timeout, &memo_, [this] {
        if (dragging_ && !memo_.Busy())
            AutoScroll();
    });
}

void TMemoMouse::Press(QMouseEvent* e)
{
    if (memo_.Busy())
        return;
    const QPoint point = e->position().toPoint();
    if (e->button() == Qt::MiddleButton) {
        editor_.PasteSelection(memo_.PositionAt(point));
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    // A press soon after a double click near the same place is the third.
    const bool third = clicks_ == 2 && lastClick_.isValid()
        && lastClick_.elapsed() < QApplication::doubleClickInterval()
        && (point - lastClickPoint_).manhattanLength() < QApplication::startDragDistance();
    const bool shift = (e->modifiers() & Qt::ShiftModifier) != 0;
    // Shift+click after a double or a triple click, while what it selected
    // still is, goes on by words or lines from it.
    const int unit = clicks_;
    const bool byUnit = shift && !third && unit >= 2 && editor_.SelectionStart() <= clickUnit_.first
        && editor_.SelectionEnd() >= clickUnit_.second && clickUnit_.first < clickUnit_.second;
    clicks_ = third ? 3 : byUnit ? unit : 1;
    lastClick_.start();
    lastClickPoint_ = point;
    if (byUnit) {
        dragging_ = true;
        dragPoint_ = point;
        SelectTo(point);
        return;
    }
    const CaretMoves::Caret at = view_.PlaceAt(point);
    if (clicks_ == 1 && !shift && editor_.HasSelection() && at.pos > editor_.SelectionStart()
        && at.pos < editor_.SelectionEnd()) {
        pressedInSelection_ = point;
        return;
    }
    dragging_ = true;
    dragPoint_ = point;
    if (clicks_ == 3) {
        SelectUnit(at.pos);
        return;
    }
    clickUnit_ = {at.pos, at.pos};
    editor_.MoveCaret(at, shift);
}

void TMemoMouse::DoubleClick(QMouseEvent* e)
{
    if (memo_.Busy() || e->button() != Qt::LeftButton)
        return;
    const QPoint point = e->position().toPoint();
    clicks_ = 2;
    lastClick_.start();
    lastClickPoint_ = point;
    dragging_ = true;
    SelectUnit(memo_.PositionAt(point));
}

std::pair<std::size_t, std::size_t> TMemoMouse::UnitAt(std::size_t pos) const
{
    const TextModel& model = memo_.Model();
    if (clicks_ != 2)
        return CaretMoves::LineAt(model, pos);
    // A line break is no word: a double click on an empty line selects
    // nothing, so what is typed next keeps the line.
    auto word = CaretMoves::WordAt(model, pos);
    if (word.first < word.second && IsLineBreakByte(model.At(word.first)))
        return {pos, pos};
    // Nor are blanks: the word before them on their line, or with none, the
    // word after them.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (word.first < word.second && blank(model.At(word.first))) {
        if (word.first > 0 && !IsLineBreakByte(model.At(word.first - 1)))
            word = CaretMoves::WordAt(model, word.first - 1);
        else if (word.second < model.Size() && !IsLineBreakByte(model.At(word.second)))
            word = CaretMoves::WordAt(model, word.second);
    }
    return word;
}

void TMemoMouse::SelectUnit(std::size_t pos)
{
    clickUnit_ = UnitAt(pos);
    editor_.Select(clickUnit_.first, {clickUnit_.second, false});
}

void TMemoMouse::Move(QMouseEvent* e)
{
    if (memo_.Busy())
        return;
    const QPoint point = e->position().toPoint();
    if (pressedInSelection_) {
        if ((point - *pressedInSelection_).manhattanLength() >= QApplication::startDragDistance()) {
            pressedInSelection_.reset();
            dragDrop_.DragSelection();
        }
        return;
    }
    if (dragging_)
        DragTo(point);
}

void TMemoMouse::DragTo(const QPoint& point)
{
    dragPoint_ = point;
    // Past an edge the memo scrolls toward the pointer while the drag lasts,
    // also while the pointer stays where it is (AutoScroll).
    const QRect inside = memo_.viewport()->rect();
    const bool past = point.y() < inside.top() || point.y() > inside.bottom()
        || (memo_.Wraps() == TMemo::Wrapping::None && (point.x() < inside.left() || point.x() > inside.right()));
    if (!past) {
        autoScroll_.stop();
    } else if (!autoScroll_.isActive()) {
        lastScroll_ = memo_.Now();
        rowsDue_ = pixelsDue_ = 0;
        autoScroll_.start();
    }
    SelectTo(point);
}

double TMemoMouse::RowsPerSecondPast(int pixels)
{
    // As a QPlainTextEdit scrolls: a step every 4,900 / d² ms, d pixels
    // past the edge and at least 7, as fast as the window can at most.
    const double d = std::max(pixels, 7);
    return std::min(d * d / 4.9, MostRowsPerSecond);
}

void TMemoMouse::AutoScroll()
{
    // The further past the edge, the faster (RowsPerSecondPast), by the
    // time since the last step on the memo's clock: rows past the top or
    // the bottom, and sideways steps of the scroll bar past the left or the
    // right edge.
    const std::int64_t now = memo_.Now();
    const double seconds = static_cast<double>(std::max<std::int64_t>(0, now - lastScroll_)) / 1000;
    lastScroll_ = now;
    const QRect inside = memo_.viewport()->rect();
    const auto whole = [](double& due) {
        const double steps = std::floor(due);
        due -= steps;
        return static_cast<std::ptrdiff_t>(steps);
    };
    const auto top = static_cast<std::ptrdiff_t>(view_.TopRow());
    const int above = inside.top() - dragPoint_.y();
    const int below = dragPoint_.y() - inside.bottom();
    if (above > 0 || below > 0) {
        rowsDue_ += RowsPerSecondPast(std::max(above, below)) * seconds;
        const std::ptrdiff_t rows = whole(rowsDue_);
        view_.SetTopRow(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, above > 0 ? top - rows : top + rows)));
    }
    if (memo_.Wraps() == TMemo::Wrapping::None) {
        const int left = inside.left() - dragPoint_.x();
        const int right = dragPoint_.x() - inside.right();
        if (left > 0 || right > 0) {
            pixelsDue_ += RowsPerSecondPast(std::max(left, right)) * memo_.horizontalScrollBar()->singleStep()
                * seconds;
            const auto pixels = static_cast<int>(whole(pixelsDue_));
            view_.SetHorizontalOffset(memo_.HorizontalOffset() + (left > 0 ? -pixels : pixels));
        }
    }
    SelectTo(dragPoint_);
}

void TMemoMouse::SelectTo(const QPoint& point)
{
    // The selection ends at the place on the memo's edge nearest to the
    // pointer: what the memo shows, so showing it scrolls nothing.
    const QRect inside = memo_.viewport()->rect();
    const int height = memo_.DrawnFont().RowHeight();
    const int lastRow = TMemoView::TopMargin + static_cast<int>(memo_.LinesOnScreen()) * height - 1;
    const QPoint shown(std::clamp(point.x(),
                           TMemoView::SideMargin,
                           std::max(TMemoView::SideMargin, inside.right() - TMemoView::SideMargin)),
        std::clamp(point.y(),
            TMemoView::TopMargin,
            std::max(TMemoView::TopMargin, std::min(lastRow, inside.bottom()))));
    CaretMoves::Caret at = view_.PlaceAt(shown);
    // Below the last row, with it shown, the selection goes to the end of
    // the text.
    const TextModel& model = memo_.Model();
    if (point.y() > inside.bottom() && model.LayoutDone() && view_.TopRow() + memo_.LinesOnScreen() >= model.Rows())
        at = {model.Size(), false};
    if (clicks_ == 1) {
        editor_.MoveCaret(at, true);
        return;
    }
    // By whole words or lines from the one first clicked.
    const auto unit = UnitAt(at.pos);
    if (unit.first < clickUnit_.first)
        editor_.Select(clickUnit_.second, {unit.first, false});
    else
        editor_.Select(clickUnit_.first, {std::max(unit.second, clickUnit_.second), false});
}

void TMemoMouse::Release(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && pressedInSelection_) {
        // A click in the selection without a drag: the caret goes there.
        const QPoint point = *pressedInSelection_;
        pressedInSelection_.reset();
        if (!memo_.Busy())
            editor_.MoveCaret(view_.PlaceAt(point), false);
        return;
    }
    if (e->button() == Qt::LeftButton) {
        dragging_ = false;
        autoScroll_.stop();
        editor_.OfferSelection();
    }
}

} // namespace bytrow
