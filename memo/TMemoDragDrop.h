#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "textmodel/CaretMoves.h"

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

namespace bytrow {

class TMemo;
class TMemoEditor;
class TMemoView;

// Drag and drop in a memo, as in a text box of this desktop: the selection
// dragged elsewhere moves there (one undo step within the memo), with Ctrl
// it is copied; text dropped from another memo or program goes in where it
// is dropped, as the memo's bytes (see PastedBytes). While a drag is over
// the memo, the caret shows where a drop would put the text. A part of the
// memo's control (TMemoEditor).
class TMemoDragDrop {
public:
    TMemoDragDrop(TMemo& memo, TMemoView& view, TMemoEditor& editor);

    // Drags the selection out of the memo; returns once it is dropped or
    // given up.
    void DragSelection();

    void Enter(QDragEnterEvent* e);
    void Move(QDragMoveEvent* e);
    void Leave();
    void Drop(QDropEvent* e);

    // Where a drop would put the text, while a drag is over the memo.
    std::optional<CaretMoves::Caret> DropPlace() const { return dropPlace_; }

private:
    // Whether the memo takes what is dragged over it at `e`'s place, and
    // shows where.
    bool Over(QDropEvent* e);

    TMemo& memo_;
    TMemoView& view_;
    TMemoEditor& editor_;
    // The selection dragged out of this memo, while it is.
    std::optional<std::pair<std::size_t, std::size_t>> dragged_;
    bool droppedHere_ = false;
    std::optional<CaretMoves::Caret> dropPlace_;
};

} // namespace bytrow
