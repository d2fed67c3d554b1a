#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "textmodel/LineIndex.h"
#include "textmodel/LineWidths.h"
#include "textmodel/TextBuffer.h"

namespace bytrow {

// What kind of edit a change is, for joining typed changes into one undo
// step: characters typed one after the other are one step, and so are runs
// of Backspace and of Delete, until the caret goes elsewhere.
enum class EditKind { Other, Typing, Backspace, Delete };

// The edits of a text that Undo takes back and Redo makes again.
class UndoHistory {
public:
    // A whole text with its lines and their widths, as a text replaced by
    // another is kept.
    struct WholeText {
        TextBuffer text;
        LineIndex index;
        LineWidths widths;
    };

    // One change, kept so that it can be made the other way round: the
    // `inText` bytes at `pos` are what the change put there, `outOfText`
    // what it took away. Undoing it and making it again both swap the two.
    // A change of the whole text keeps the text on the other side instead.
    struct Change {
        std::size_t pos = 0;
        std::size_t inText = 0;
        std::string outOfText;
        std::unique_ptr<WholeText> whole;
    };

    // One undo step: its changes in the order they were made.
    struct Step {
        std::vector<Change> changes;
        EditKind kind = EditKind::Other;
    };

    // A change just made. It joins the step before when both are typing of
    // the same kind, one right after the other; inside a group it joins the
    // group. Whatever could be redone is gone, once the group is kept.
    void Add(Change change, EditKind kind);

    // The next typed change starts a step of its own.
    void StopJoining() { joinable_ = false; }

    // Every change from here to EndGroup is one step; CancelGroup takes the
    // changes out again and brings back what could be redone before.
    void BeginGroup();
    void EndGroup();
    // The group's changes, to be taken back last first.
    std::vector<Change> CancelGroup();

    bool CanUndo() const { return !inGroup_ && !undo_.empty(); }
    bool CanRedo() const { return !inGroup_ && !redo_.empty(); }

    // The step Undo takes back (its changes to be swapped last first), then
    // kept for Redo; and the other way round.
    Step& ToUndo() { return undo_.back(); }
    void Undone();
    Step& ToRedo() { return redo_.back(); }
    void Redone();

private:
    static bool Join(Step& step, Change& change, EditKind kind);

    std::vector<Step> undo_;
    std::vector<Step> redo_;
    bool joinable_ = false;
    bool inGroup_ = false;
    Step group_;
    std::vector<Step> redoBeforeGroup_;
};

} // namespace bytrow
