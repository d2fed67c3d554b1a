#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "textmodel/LineIndex.h"
#include "textmodel/LineWidths.h"
#include "textmodel/TextBuffer.h"

namespace bytrow {

// What kind of edit a change is, for joining typed changes into one undo
// step: characters typed one after the other are one step, a word at a time
// (see StartsTypedStep), and so are runs of Backspace and of Delete, until
// the caret goes elsewhere or the owner stops the joining (a pause).
enum class EditKind { Other, Typing, Backspace, Delete };

// Whether typing `first` right after the typed byte `before` starts an undo
// step of its own: a blank after a byte that is not one (the blanks go with
// the word after them), a line break, and whatever follows a line break. So
// "abc def" is two steps, "abc" and " def", and "abc", Enter, "def" three.
bool StartsTypedStep(char before, char first);

// The edits of a text that Undo takes back and Redo makes again, kept within
// a budget of bytes.
//
// The budget counts what the history really holds: the bytes each change
// keeps, and for a change that keeps a whole text (a new text, or an edit
// that replaced most of one) that text with its lines and widths. Past the
// budget the oldest steps go, then the redo steps furthest from now; a step
// bigger than the whole budget goes too, so Undo then goes back only as far
// as the steps kept. The budget is a number of bytes the owner sets, or by
// default (SystemBudget) a quarter of the memory the system can still give
// (MemoryLeft), asked again whenever the history has grown by 16 MB
// since it last asked. The edits of an open group are never dropped.
//
// Adding a change is made in two moves, so that an edit that runs out of
// memory leaves the history as it was: Prepare makes the room the change
// needs (it may throw), Commit adds it (it needs no memory).
class UndoHistory {
public:
    // A whole text with its lines and their widths, as a text replaced by
    // another is kept.
    struct WholeText {
        TextBuffer text;
        LineIndex index;
        LineWidths widths;
        std::size_t HeldBytes() const;
    };

    // One change, kept so that it can be made the other way round: the
    // `inText` bytes at `pos` are what the change put there, and `outLength`
    // bytes are what it took away: kept in `outOfText`, or, for a change
    // that replaced most of the text, as the whole text on the other side
    // (`other`), where they stand at `pos` too. Undoing it and making it
    // again both swap the two sides. `whole` marks a new text (SetText):
    // the caret then goes to the start.
    struct Change {
        std::size_t pos = 0;
        std::size_t inText = 0;
        std::size_t outLength = 0;
        std::string outOfText;
        std::unique_ptr<WholeText> other;
        bool whole = false;
        std::size_t HeldBytes() const;

        // A change of `inText` bytes put in at `pos` for `outLength` taken
        // away, the rest to be filled in.
        static Change At(std::size_t pos, std::size_t inText, std::size_t outLength);
    };

    // One undo step: its changes in the order they were made.
    struct Step {
        std::vector<Change> changes;
        EditKind kind = EditKind::Other;
        // What the step holds, as the budget counts it.
        std::size_t bytes = 0;
    };

    // A change about to be made, with the room it needs in the history.
    struct Pending {
        Change change;
        EditKind kind = EditKind::Other;
        // Where it goes: into the open group, onto the last change of the
        // last step, beside that change in the same step, or into a step of
        // its own (made ready in `fresh`).
        enum class Into { Merged, Beside, NewStep } into = Into::NewStep;
        Step fresh;
    };

    static constexpr std::size_t SystemBudget = std::numeric_limits<std::size_t>::max();

    explicit UndoHistory(std::size_t budget = SystemBudget);

    void SetBudget(std::size_t budget);
    // The budget in bytes now in force.
    std::size_t Budget() const { return budget_; }
    // What the history holds, as the budget counts it.
    std::size_t HeldBytes() const { return held_; }
    std::size_t UndoSteps() const { return undo_.size(); }
    std::size_t RedoSteps() const { return redo_.size() + redoBeforeGroup_.size(); }

    // A change about to be made: where it goes and the room it needs. It
    // joins the step before when both are typing of the same kind, one right
    // after the other, unless `mayJoin` is false (a new word); inside a
    // group it joins the group. Throws when memory runs out, with the
    // history as it was.
    Pending Prepare(Change change, EditKind kind, bool mayJoin = true);
    // Adds the change once it is made. Whatever could be redone is gone, once
    // the group is kept; steps past the budget go.
    void Commit(Pending pending) noexcept;

    // The next typed change starts a step of its own.
    void StopJoining() { joinable_ = false; }

    // Every change from here to EndGroup is one step; CancelGroup takes the
    // changes out again and brings back what could be redone before.
    // BeginGroup may throw (with nothing changed); the others need no
    // memory.
    void BeginGroup();
    void EndGroup() noexcept;
    // The group's changes, to be taken back last first.
    std::vector<Change> CancelGroup() noexcept;

    bool CanUndo() const { return !inGroup_ && !undo_.empty(); }
    bool CanRedo() const { return !inGroup_ && !redo_.empty(); }

    // The step Undo takes back (its changes to be swapped last first), then
    // kept for Redo; and the other way round. MakeRoomToUndo and
    // MakeRoomToRedo come first: they may throw, with nothing changed, and
    // Undone and Redone then need no memory.
    void MakeRoomToUndo();
    Step& ToUndo() { return undo_.back(); }
    void Undone() noexcept;
    void MakeRoomToRedo();
    Step& ToRedo() { return redo_.back(); }
    void Redone() noexcept;

    // Forgets every step: what is left when a step could be neither taken
    // back whole nor made again whole.
    void Clear() noexcept;

private:
    // Whether `change` goes on right where `last` left off, by the rule of
    // `kind`.
    static bool Follows(const Change& last, const Change& change, EditKind kind);
    // Puts `change` onto `last` (see Follows), in the room Prepare made.
    static void Merge(Change& last, Change& change, EditKind kind) noexcept;
    static std::size_t BytesOf(const Step& step) noexcept;
    // Steps go, oldest first, until the history is within the budget.
    void Trim() noexcept;
    // Asks the system for the budget again, when it is the system's.
    void AskBudget();

    std::vector<Step> undo_;
    std::vector<Step> redo_;
    bool joinable_ = false;
    bool inGroup_ = false;
    Step group_;
    std::vector<Step> redoBeforeGroup_;

    bool systemBudget_;
    std::size_t budget_;
    std::size_t held_ = 0;
    // What the history held when the system was last asked.
    std::size_t heldWhenAsked_ = 0;
};

} // namespace bytrow
