#include "memo/TMemoMouse.h"

#include <algorithm>

#include <QApplication>
#include <QMouseEvent>

#include "conversions/LineBreak.h"
#include "memo/TMemo.h"
#include "memo/TMemoEditor.h"
#include "textmodel/CaretMoves.h"

namespace bytrow {

TMemoMouse::TMemoMouse(TMemo& memo, TMemoEditor& editor) : memo_(memo), editor_(editor)
{
    autoScroll_.setInterval(50);
    QObject::connect(&autoScroll_, &QTimer::timeout, &memo_, [this] {
        if (dragging_ && !memo_.Busy())
            DragTo(dragPoint_);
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
    clicks_ = third ? 3 : 1;
    lastClick_.start();
    lastClickPoint_ = point;
    const CaretMoves::Caret at = memo_.PlaceAt(point);
    dragging_ = true;
    dragPoint_ = point;
    if (clicks_ == 3) {
        SelectUnit(at.pos);
        return;
    }
    clickUnit_ = {at.pos, at.pos};
    editor_.MoveCaret(at, (e->modifiers() & Qt::ShiftModifier) != 0);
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
    const auto word = CaretMoves::WordAt(model, pos);
    if (word.first < word.second && IsLineBreakByte(model.At(word.first)))
        return {pos, pos};
    return word;
}

void TMemoMouse::SelectUnit(std::size_t pos)
{
    clickUnit_ = UnitAt(pos);
    editor_.Select(clickUnit_.first, {clickUnit_.second, false});
}

void TMemoMouse::Move(QMouseEvent* e)
{
    if (!dragging_ || memo_.Busy())
        return;
    DragTo(e->position().toPoint());
}

void TMemoMouse::DragTo(const QPoint& point)
{
    dragPoint_ = point;
    // Past the top or the bottom the memo scrolls toward the pointer.
    if (point.y() < 0 || point.y() >= memo_.viewport()->height()) {
        if (!autoScroll_.isActive())
            autoScroll_.start();
        const std::size_t top = memo_.TopRow();
        memo_.SetTopRow(point.y() < 0 ? (top > 0 ? top - 1 : 0) : top + 1);
    } else {
        autoScroll_.stop();
    }
    const CaretMoves::Caret at = memo_.PlaceAt(point);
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
    if (e->button() == Qt::LeftButton) {
        dragging_ = false;
        autoScroll_.stop();
        editor_.OfferSelection();
    }
}

} // namespace bytrow
