#include "textmodel/UndoHistory.h"

#include <utility>

namespace bytrow {

bool UndoHistory::Join(Step& step, Change& change, EditKind kind)
{
    if (step.changes.empty() || change.whole)
        return false;
    Change& last = step.changes.back();
    if (last.whole)
        return false;
    switch (kind) {
    case EditKind::Other:
    case EditKind::Typing:
        // Bytes put in right after the bytes the step put in.
        if (!change.outOfText.empty() || change.pos != last.pos + last.inText)
            return false;
        last.inText += change.inText;
        return true;
    case EditKind::Backspace:
        // Bytes taken away right before those the step took away.
        if (change.inText != 0 || last.inText != 0 || change.pos + change.outOfText.size() != last.pos)
            return false;
        last.outOfText.insert(0, change.outOfText);
        last.pos = change.pos;
        return true;
    case EditKind::Delete:
        // Bytes taken away right where the step took bytes away.
        if (change.inText != 0 || last.inText != 0 || change.pos != last.pos)
            return false;
        last.outOfText += change.outOfText;
        return true;
    }
    return false;
}

void UndoHistory::Add(Change change, EditKind kind)
{
    if (inGroup_) {
        // A command appends in many pieces: they go on one change.
        if (!Join(group_, change, EditKind::Other))
            group_.changes.push_back(std::move(change));
        return;
    }
    redo_.clear();
    if (joinable_ && kind != EditKind::Other && !undo_.empty() && undo_.back().kind == kind
        && Join(undo_.back(), change, kind))
        return;
    Step step;
    step.changes.push_back(std::move(change));
    step.kind = kind;
    undo_.push_back(std::move(step));
    joinable_ = kind != EditKind::Other;
}

void UndoHistory::BeginGroup()
{
    inGroup_ = true;
    group_ = Step();
    // Kept aside: a group that is cancelled leaves Redo as it found it.
    redoBeforeGroup_ = std::move(redo_);
    redo_.clear();
}

void UndoHistory::EndGroup()
{
    inGroup_ = false;
    joinable_ = false;
    if (group_.changes.empty()) {
        redo_ = std::move(redoBeforeGroup_);
    } else {
        undo_.push_back(std::move(group_));
        redoBeforeGroup_.clear();
    }
    group_ = Step();
}

std::vector<UndoHistory::Change> UndoHistory::CancelGroup()
{
    inGroup_ = false;
    std::vector<Change> changes = std::move(group_.changes);
    group_ = Step();
    redo_ = std::move(redoBeforeGroup_);
    redoBeforeGroup_.clear();
    return changes;
}

void UndoHistory::Undone()
{
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    joinable_ = false;
}

void UndoHistory::Redone()
{
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    joinable_ = false;
}

} // namespace bytrow
