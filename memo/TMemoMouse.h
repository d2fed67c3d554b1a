#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include <QElapsedTimer>
#include <QPoint>
#include <QTimer>

class QMouseEvent;

namespace bytrow {

class TMemo;
class TMemoDragDrop;
class TMemoEditor;
class TMemoView;

// What the mouse does in a memo: a click puts the caret, Shift+click
// selects to it, a double click selects a word and a triple click a line,
// a drag selects by the same unit and scrolls the memo while the pointer
// stays past its edge; a press in the selection drags it (TMemoDragDrop),
// or puts the caret there when the mouse lets go without moving; a middle
// click puts in the X selection. A part of the memo's control (TMemoEditor).
class TMemoMouse {
public:
    TMemoMouse(TMemo& memo, TMemoView& view, TMemoEditor& editor, TMemoDragDrop& dragDrop);

    // How fast a drag that selects scrolls the memo with the pointer
    // `pixels` past its edge: steps (rows, or sideways steps of the scroll
    // bar) a second, the more the further past, as a QPlainTextEdit does.
    static double RowsPerSecondPast(int pixels);
    static constexpr double MostRowsPerSecond = 1700;
    // How often the memo scrolls while the pointer stays past its edge.
    static constexpr int AutoScrollMs = 16;

    void Press(QMouseEvent* e);
    void DoubleClick(QMouseEvent* e);
    void Move(QMouseEvent* e);
    void Release(QMouseEvent* e);

private:
    // Where the pointer is, as the drag selects.
    void DragTo(const QPoint& point);
    // A step of the scrolling while the pointer is past an edge.
    void AutoScroll();
    // Selects to the place nearest to `point` that the memo shows.
    void SelectTo(const QPoint& point);
    // The word (a double click) or line (a triple click) at `pos`, and
    // selecting it as the unit a drag goes by.
    std::pair<std::size_t, std::size_t> UnitAt(std::size_t pos) const;
    void SelectUnit(std::size_t pos);

    TMemo& memo_;
    TMemoView& view_;
    TMemoEditor& editor_;
    TMemoDragDrop& dragDrop_;
    QTimer autoScroll_;
    // When the memo last scrolled for the drag, by its clock, and the rows
    // and pixels due but not whole yet.
    std::int64_t lastScroll_ = 0;
    double rowsDue_ = 0;
    double pixelsDue_ = 0;
    // Pressed in the selection at this point: a drag of the selection, or a
    // click there.
    std::optional<QPoint> pressedInSelection_;
    QPoint dragPoint_;
    bool dragging_ = false;
    // Clicks in a row: 2 selects a word, 3 a line.
    int clicks_ = 0;
    QElapsedTimer lastClick_;
    QPoint lastClickPoint_;
    std::pair<std::size_t, std::size_t> clickUnit_{0, 0};
};

} // namespace bytrow
