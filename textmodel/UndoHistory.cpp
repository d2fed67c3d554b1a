#include "textmodel/UndoHistory.h"

#include <algorithm>
#include <utility>

#include "conversions/LineBreak.h"
#include "system/MemoryLeft.h"
#include "textmodel/RoomFor.h"

namespace bytrow {

namespace {

// The system is asked for the budget again once the history holds this much
// more than when it last asked.
constexpr std::size_t AskEvery = std::size_t{16} << 20;

} // namespace

std::size_t UndoHistory::WholeText::HeldBytes() const
{
    return sizeof(WholeText) + text.HeldBytes() + index.HeldBytes() + widths.HeldBytes();
}

std::size_t UndoHistory::Change::HeldBytes() const
{
    return outOfText.capacity() + (other ? other->HeldBytes() : 0);
}

UndoHistory::Change UndoHistory::Change::At(std::size_t pos, std::size_t inText, std::size_t outLength)
{
    Change change;
    change.pos = pos;
    change.inText = inText;
    change.outLength = outLength;
    return change;
}

UndoHistory::UndoHistory(std::size_t budget) : systemBudget_(budget == SystemBudget), budget_(budget)
{
}

void UndoHistory::SetBudget(std::size_t budget)
{
    systemBudget_ = budget == SystemBudget;
    budget_ = budget;
    heldWhenAsked_ = 0;
    if (systemBudget_ && held_ >= AskEvery)
        AskBudget();
    Trim();
}

void UndoHistory::AskBudget()
{
    budget_ = MemoryLeft() / 4;
    heldWhenAsked_ = held_;
}

std::size_t UndoHistory::BytesOf(const Step& step) noexcept
{
    std::size_t bytes = sizeof(Step) + step.changes.capacity() * sizeof(Change);
    for (const Change& change : step.changes)
        bytes += change.HeldBytes();
    return bytes;
}

bool StartsTypedStep(char before, char first)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return IsLineBreakByte(first) || IsLineBreakByte(before) || (blank(first) && !blank(before));
}

bool UndoHistory::Follows(const Change& last, const Change& change, EditKind kind)
{
    // A new text starts afresh.
    if (last.whole || change.whole)
        return false;
    switch (kind) {
    case EditKind::Other:
    case EditKind::Typing:
        // Bytes put in right after the bytes the step put in.
        return change.outLength == 0 && change.pos == last.pos + last.inText;
    case EditKind::Backspace:
        // Bytes taken away right before those the step took away.
        return change.inText == 0 && last.inText == 0 && change.pos + change.outLength == last.pos;
    case EditKind::Delete:
        // Bytes taken away right where the step took bytes away.
        return change.inText == 0 && last.inText == 0 && change.pos == last.pos;
    }
    return false;
}

void UndoHistory::Merge(Change& last, Change& change, EditKind kind) noexcept
{
    // A change that keeps the whole text on its other side keeps the bytes
    // taken away with it already.
    switch (kind) {
    case EditKind::Other:
    case EditKind::Typing: last.inText += change.inText; return;
    case EditKind::Backspace:
        if (!last.other)
            last.outOfText.insert(0, change.outOfText);
        last.outLength += change.outLength;
        last.pos = change.pos;
        return;
    case EditKind::Delete:
        if (!last.other)
            last.outOfText += change.outOfText;
        last.outLength += change.outLength;
        return;
    }
}

UndoHistory::Pending UndoHistory::Prepare(Change change, EditKind kind, bool mayJoin)
{
    if (systemBudget_ && held_ + change.HeldBytes() >= heldWhenAsked_ + AskEvery)
        AskBudget();
    Pending pending;
    pending.change = std::move(change);
    pending.kind = kind;
    Step* target = nullptr;
    EditKind rule = kind;
    if (inGroup_) {
        // A command appends in many pieces: they go on one change.
        target = &group_;
        rule = EditKind::Other;
    } else if (mayJoin && joinable_ && kind != EditKind::Other && !undo_.empty() && undo_.back().kind == kind
        && Follows(undo_.back().changes.back(), pending.change, kind)) {
        target = &undo_.back();
    }
    if (target == nullptr) {
        pending.fresh.kind = kind;
        pending.fresh.changes.reserve(1);
        RoomFor(undo_, undo_.size() + 1);
        pending.into = Pending::Into::NewStep;
        return pending;
    }
    const bool follows = !target->changes.empty() && Follows(target->changes.back(), pending.change, rule);
    if (follows && !pending.change.other) {
        Change& last = target->changes.back();
        // Room for the bytes taken away together; the text is not touched.
        if (!last.other && !pending.change.outOfText.empty())
            last.outOfText.reserve(last.outOfText.size() + pending.change.outOfText.size());
        pending.into = Pending::Into::Merged;
    } else {
        // Its bytes are kept with a whole text of its own: beside the last
        // change, in the same step.
        RoomFor(target->changes, target->changes.size() + 1);
        pending.into = Pending::Into::Beside;
    }
    if (inGroup_)
        pending.kind = EditKind::Other;
    return pending;
}

void UndoHistory::Commit(Pending pending) noexcept
{
    Step* step = nullptr;
    switch (pending.into) {
    case Pending::Into::NewStep:
        pending.fresh.changes.push_back(std::move(pending.change));
        undo_.push_back(std::move(pending.fresh));
        step = &undo_.back();
        joinable_ = pending.kind != EditKind::Other;
        break;
    case Pending::Into::Merged:
        step = inGroup_ ? &group_ : &undo_.back();
        Merge(step->changes.back(), pending.change, pending.kind);
        break;
    case Pending::Into::Beside:
        step = inGroup_ ? &group_ : &undo_.back();
        step->changes.push_back(std::move(pending.change));
        break;
    }
    if (!inGroup_) {
        for (const Step& gone : redo_)
            held_ -= gone.bytes;
        redo_.clear();
    }
    held_ -= step->bytes;
    step->bytes = BytesOf(*step);
    held_ += step->bytes;
    Trim();
}

void UndoHistory::Trim() noexcept
{
    // The oldest steps first, then the redo steps furthest from now; never
    // the open group.
    const auto drop = [this](std::vector<Step>& steps) {
        std::size_t gone = 0;
        while (held_ > budget_ && gone < steps.size())
            held_ -= steps[gone++].bytes;
        steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(gone));
    };
    drop(undo_);
    drop(inGroup_ ? redoBeforeGroup_ : redo_);
}

void UndoHistory::BeginGroup()
{
    // Room for the group's step, so that ending it needs none.
    RoomFor(undo_, undo_.size() + 1);
    inGroup_ = true;
    group_ = Step();
    group_.bytes = BytesOf(group_);
    held_ += group_.bytes;
    // Kept aside: a group that is cancelled leaves Redo as it found it.
    redoBeforeGroup_ = std::move(redo_);
    redo_.clear();
}

void UndoHistory::EndGroup() noexcept
{
    inGroup_ = false;
    joinable_ = false;
    if (group_.changes.empty()) {
        held_ -= group_.bytes;
        redo_ = std::move(redoBeforeGroup_);
    } else {
        undo_.push_back(std::move(group_));
        for (const Step& gone : redoBeforeGroup_)
            held_ -= gone.bytes;
    }
    redoBeforeGroup_.clear();
    group_ = Step();
    Trim();
}

std::vector<UndoHistory::Change> UndoHistory::CancelGroup() noexcept
{
    inGroup_ = false;
    std::vector<Change> changes = std::move(group_.changes);
    held_ -= group_.bytes;
    group_ = Step();
    redo_ = std::move(redoBeforeGroup_);
    redoBeforeGroup_.clear();
    return changes;
}

void UndoHistory::MakeRoomToUndo()
{
    RoomFor(redo_, redo_.size() + 1);
}

void UndoHistory::MakeRoomToRedo()
{
    RoomFor(undo_, undo_.size() + 1);
}

void UndoHistory::Undone() noexcept
{
    // The step's changes now keep the other side: its size may differ.
    Step& step = undo_.back();
    held_ -= step.bytes;
    step.bytes = BytesOf(step);
    held_ += step.bytes;
    redo_.push_back(std::move(step));
    undo_.pop_back();
    joinable_ = false;
    Trim();
}

void UndoHistory::Redone() noexcept
{
    Step& step = redo_.back();
    held_ -= step.bytes;
    step.bytes = BytesOf(step);
    held_ += step.bytes;
    undo_.push_back(std::move(step));
    redo_.pop_back();
    joinable_ = false;
    Trim();
}

void UndoHistory::Clear() noexcept
{
    undo_.clear();
    redo_.clear();
    redoBeforeGroup_.clear();
    group_ = Step();
    inGroup_ = false;
    joinable_ = false;
    held_ = 0;
}

} // namespace bytrow
