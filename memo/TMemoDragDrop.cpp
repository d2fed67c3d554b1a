#include "memo/TMemoDragDrop.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

#include "memo/TMemo.h"
#include "memo/TMemoEditor.h"
#include "memo/TMemoView.h"

namespace bytrow {

TMemoDragDrop::TMemoDragDrop(TMemo& memo, TMemoView& view, TMemoEditor& editor)
    : memo_(memo)
    , view_(view)
    , editor_(editor)
{
}

void TMemoDragDrop::DragSelection()
{
    const std::size_t start = editor_.SelectionStart();
    const std::size_t end = editor_.SelectionEnd();
    QMimeData* data = editor_.SelectionData(QStringLiteral("Copying the selection"));
    if (data == nullptr)
        return;
    auto* drag = new QDrag(&memo_);
    drag->setMimeData(data);
    dragged_ = {start, end};
    droppedHere_ = false;
    const Qt::DropAction action = drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    dragged_.reset();
    // Moved elsewhere: it goes from here. Dropped here, the drop moved it.
    if (action == Qt::MoveAction && !droppedHere_)
        editor_.Edit(start, end - start, {}, EditKind::Other);
}

bool TMemoDragDrop::Over(QDropEvent* e)
{
    if (memo_.Busy() || e->mimeData() == nullptr || !e->mimeData()->hasText()) {
        dropPlace_.reset();
        e->ignore();
        return false;
    }
    dropPlace_ = view_.PlaceAt(e->position().toPoint());
    memo_.viewport()->update();
    e->acceptProposedAction();
    return true;
}

void TMemoDragDrop::Enter(QDragEnterEvent* e)
{
    Over(e);
}

void TMemoDragDrop::Move(QDragMoveEvent* e)
{
    Over(e);
}

void TMemoDragDrop::Leave()
{
    dropPlace_.reset();
    memo_.viewport()->update();
}

void TMemoDragDrop::Drop(QDropEvent* e)
{
    if (!Over(e))
        return;
    const std::size_t at = dropPlace_->pos;
    Leave();
    if (!dragged_) {
        // Given up with Cancel, the drop takes nothing: a move from another
        // memo leaves the text there.
        if (!editor_.DropAt(*e->mimeData(), at))
            e->setDropAction(Qt::IgnoreAction);
        return;
    }
    // From this memo: moved or copied in one undo step; dropped on itself,
    // the text stays, and the caret stands after it, as where it was moved.
    droppedHere_ = true;
    const auto [start, end] = *dragged_;
    const bool copy = e->dropAction() == Qt::CopyAction;
    if (!copy && at >= start && at <= end) {
        e->setDropAction(Qt::IgnoreAction);
        editor_.MoveCaret({end, false}, false);
        return;
    }
    if (!editor_.MoveText(start, end, at, copy))
        e->setDropAction(Qt::IgnoreAction);
}

} // namespace bytrow
