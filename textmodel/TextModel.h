#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversions/LineList.h"
#include "conversions/Step.h"
#include "textmodel/Advances.h"
#include "textmodel/LineIndex.h"
#include "textmodel/LineWidths.h"
#include "textmodel/RowLayout.h"
#include "textmodel/TextBuffer.h"
#include "textmodel/UndoHistory.h"

namespace bytrow {

class LineBatch;
class TextListener;
struct TextChange;

// A memo's text and everything worked out of it, with no window: the bytes,
// held once; the lines; the rows the memo shows them in; and the edits to
// undo and redo. Every change reaches the listeners once the lines and rows
// follow it.
//
// What a view of the model calls, and what it costs (N the text's bytes, n
// a line's; a block is 16 KB of the line index):
// - places across a row: XOf(pos, atRowEnd), XInRow(row, pos),
//   PlaceInRow(row, x), RowWidth(row): for a line of a memo that wraps
//   nothing, a search over its blocks and a walk of part of one block, at
//   most 16 KB, however long the line; for a wrapped row, a walk of the row.
//   CaretMoves::XOf and CaretMoves::AtX are these. A view that draws a
//   long row from its left edge starts at the byte before PlaceInRow(row,
//   left edge) (that byte may stand half in view), at its XInRow, rather
//   than at the row's start;
// - the widest row, for a scroll range: WidestRow(), exact once the layout
//   is done (0 for an empty text, lower when the widest line goes), a pass
//   over N / 16 KB blocks the first time after an edit, nothing after;
// - laying out what is shown: LayOutThrough(pos), const, before asking for
//   the rows or places at pos (it measures the lines of a memo that wraps
//   nothing as far as pos, and wraps those of one that wraps);
// - an edit: a key typed at the end of a line of 20 MB costs the blocks it
//   touched (microseconds); Ctrl+A and Delete of 134 MB, and its Undo and
//   Redo, what stays and what comes in (see Replace);
// - out of memory: every edit throws std::bad_alloc with the model as it was
//   (see Replace), for the view to say "Out of memory."; the undo history
//   keeps within a budget of bytes (SetUndoBudget);
// - the commands read the displayed lines through DisplayLineSource.
class TextModel {
public:
    // Bytes of the lines an edit touched that are laid out again at once;
    // the rest waits for the layout's slices (AdvanceLayout).
    static constexpr std::size_t EditLayoutBytes = std::size_t{1} << 20;

    // `undoBudget`: the bytes the undo history may hold (see UndoHistory);
    // by default a quarter of the memory the system can still give.
    explicit TextModel(std::size_t editLayoutBytes = EditLayoutBytes,
        std::size_t undoBudget = UndoHistory::SystemBudget);
    TextModel(const TextModel&) = delete;
    TextModel& operator=(const TextModel&) = delete;

    // Text ------------------------------------------------------------------

    std::size_t Size() const { return text_.Size(); }
    char At(std::size_t pos) const { return text_.At(pos); }
    // The whole text where it is kept, in at most two pieces.
    TextBuffer::Pieces All() const { return text_.All(); }
    TextBuffer::Pieces Range(std::size_t pos, std::size_t length) const { return text_.Range(pos, length); }
    std::string Text() const { return text_.Copy(0, text_.Size()); }
    std::string Copy(std::size_t pos, std::size_t length) const { return text_.Copy(pos, length); }
    const TextBuffer& Buffer() const { return text_; }

    // Edits -----------------------------------------------------------------

    // Replaces `length` bytes at `pos` with `bytes`: one undo step, or part
    // of the step typed before it (see EditKind), or of the open group. An
    // edit that takes away more than half of the text makes the new text
    // beside the old one and keeps the old one whole for Undo: nothing of
    // what goes is copied or moved, so Ctrl+A and Delete, and its Undo and
    // Redo, cost what stays and what comes in, not what goes.
    //
    // Every edit (Replace, SetText, Undo, Redo, the appends) that runs out
    // of memory throws std::bad_alloc with the text, its lines, widths and
    // rows and the history as they were; an Undo or Redo of a step of many
    // changes taken back half way has the rows of what it took back laid
    // out again. Where even taking back finds no memory, and for a
    // CancelGroup that finds none, the text stays as it then stands and the
    // history, whose steps no longer fit it, is forgotten. A listener that
    // throws does so once the edit is done and every listener has heard of
    // it.
    void Replace(std::size_t pos, std::size_t length, std::string_view bytes, EditKind kind = EditKind::Other);

    // The whole text becomes `text`, taken without a copy: one undo step that
    // brings back the text it replaced. Its lines are counted a piece at a
    // time, with `step` between; when the step throws, nothing has changed.
    void SetText(std::string text, const Step& step = {});
    // The same with the text's lines already indexed as it was written (see
    // LineIndex::AddPiece): nothing reads the text again.
    void SetText(std::string text, LineIndex index);

    // The undo history's budget of bytes (see UndoHistory): past it, the
    // oldest steps go. UndoHistory::SystemBudget is a quarter of the memory
    // the system can still give.
    void SetUndoBudget(std::size_t bytes) { history_.SetBudget(bytes); }
    std::size_t UndoBudget() const { return history_.Budget(); }
    // What the history holds, and its steps to undo and to redo.
    std::size_t UndoHeldBytes() const { return history_.HeldBytes(); }
    std::size_t UndoSteps() const { return history_.UndoSteps(); }
    std::size_t RedoSteps() const { return history_.RedoSteps(); }

    // Room for `bytes` more bytes at the end, made with `step` between the
    // pieces of a big move (see TextBuffer::Reserve).
    void Reserve(std::size_t bytes, const Step& step = {});

    // Typing after this starts an undo step of its own.
    void StopJoining() { history_.StopJoining(); }

    // Every edit between BeginGroup and EndGroup is one undo step.
    // CancelGroup takes the group's edits back, last first, and leaves the
    // history as it was before the group: nothing to redo is added. Only
    // BeginGroup may run out of memory (with nothing changed).
    void BeginGroup() { history_.BeginGroup(); }
    void EndGroup() { history_.EndGroup(); }
    void CancelGroup();

    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // Take back the last step, or make again the last step taken back.
    // Return where the last change they made ends, for the caret, or
    // nothing when there was no step.
    std::optional<std::size_t> Undo();
    std::optional<std::size_t> Redo();

    // Appending lines: when the text is empty or ends with a line break at
    // BeginAppend, every line followed by CR LF; otherwise CR LF before every
    // line, so the text then ends without a line break. All of it is one
    // undo step; CancelAppend takes it back (see CancelGroup).
    // Each batch is written straight into the room at the end, its lines
    // indexed by their lengths as they are written (a batch whose lines hold
    // a CR or an LF is read again for them instead).
    void BeginAppend();
    void AppendLines(const LineBatch& lines);
    void AppendLines(const LineList& lines);
    void EndAppend();
    void CancelAppend();

    // How many edits the text has had: a reader can tell whether it changed.
    std::uint64_t Edits() const { return edits_; }
    // Changes whenever the displayed lines may have changed: an edit, or
    // more of the layout worked out.
    std::uint64_t LinesVersion() const { return edits_ + layoutChanges_; }

    // Throws EBrokenRule naming the first rule of the lines' widths or
    // the rows that does not hold (for the tests: it reads the whole text).
    void CheckInvariants() const;

    void AddListener(TextListener* listener);
    void RemoveListener(TextListener* listener);

    // Lines of the text ------------------------------------------------------

    const LineIndex& Index() const { return index_; }
    std::size_t TextLines() const { return index_.Lines(); }
    std::size_t LineStart(std::size_t line) const { return index_.LineStart(line, text_); }
    std::size_t LineEnd(std::size_t line) const { return index_.LineEnd(line, text_); }
    std::size_t LineOf(std::size_t pos) const { return index_.LineOf(pos, text_); }

    // Rows -------------------------------------------------------------------

    // Rows at `wrapWidth` 64ths of a pixel with `advances`; 0 wraps nothing.
    // The layout of a memo that wraps nothing is the width of its lines,
    // measured by blocks (LineWidths); of one that wraps, where its lines
    // wrap (RowLayout). Either is worked out a slice at a time.
    void SetLayout(const Advances& advances, std::int64_t wrapWidth);
    const RowLayout& Layout() const { return layout_; }
    const LineWidths& Widths() const { return widths_; }
    bool LayoutDone() const { return layout_.Done(index_) && widths_.Done(index_); }
    // Lays out about `bytes` bytes more; true when the layout is done.
    bool AdvanceLayout(std::size_t bytes);
    // Lays out the rest, a slice at a time with `step` between.
    void CompleteLayout(const Step& step = {});
    // Lays out the rows up to the one that holds `pos`, as far as they are
    // not yet. The rows and the lines' widths are what the text and the
    // layout's width make of it, worked out lazily and kept: a view asks for
    // them while it draws or answers, so this is const, and it changes
    // nothing but what is kept of them (the text, its lines and the history
    // stay). Out of memory, it throws with the rows laid out so far.
    void LayOutThrough(std::size_t pos) const;
    // Where the layout worked out so far ends.
    std::size_t LaidOutTo() const;

    // Every row, an empty last line's included (the caret can stand there).
    std::size_t Rows() const { return layout_.Rows(index_); }

    struct Row {
        std::size_t line = 0;
        std::size_t lineStart = 0;
        std::size_t piece = 0; // which row of its line
        std::size_t start = 0;
        std::size_t end = 0; // before the line break for the last row of a line
        bool lastPiece = true;
    };
    Row RowAt(std::size_t row) const;
    // The row that holds `pos`. Where a wrapped line goes on in the next
    // row, the place is both the end of one row and the start of the next:
    // `atRowEnd` picks the first.
    std::size_t RowOf(std::size_t pos, bool atRowEnd = false) const;
    // The row after `row` (see RowAt), read on from where `row` ends.
    Row NextRow(const Row& row) const;

    // Places across a row ----------------------------------------------------
    //
    // In 64ths of a pixel from the row's start, with the layout's advances.
    // A row that is a whole line of a memo that wraps nothing is measured by
    // blocks: a place in it costs a search over its blocks and a walk of
    // part of one (at most 16 KB), however long the line (LineWidths). A
    // row of a wrapped line, at most a memo's width, is walked; so is a line
    // not laid out yet, and a line that reaches past the blocks measured so
    // far (lay them out first: LayOutThrough).

    // Where the pen stands at `pos` in its row; `atRowEnd` as for RowOf.
    std::int64_t XOf(std::size_t pos, bool atRowEnd = false) const;
    // Where it stands at `pos` of `row` (clamped to the row).
    std::int64_t XInRow(const Row& row, std::size_t pos) const;
    // The place of `row` nearest to `x`: before a byte when x is nearer its
    // left edge than its right one, the row's end when x is past the middle
    // of its last byte.
    std::size_t PlaceInRow(const Row& row, std::int64_t x) const;
    // How wide `row` is, its line break not counted.
    std::int64_t RowWidth(const Row& row) const { return XInRow(row, row.end); }
    // How wide the widest row of a memo that wraps nothing is: exact once
    // the layout is done, and until then the widest of the rows measured;
    // 0 for an empty text and for a memo that wraps. The first question
    // after an edit takes a pass over the blocks' own widest lines (a text
    // of N bytes has N / 16 KB blocks); later ones cost nothing.
    std::int64_t WidestRow() const;

    // Lines as the commands read them ----------------------------------------

    // The number of displayed lines: the rows, less an empty last line.
    // Counts the rows of lines not laid out yet as one each: lay them out
    // first (CompleteLayout).
    std::size_t DisplayLines() const;
    // The lines themselves are read through DisplayLineSource.

private:
    // Tells the listeners, keeping the first failure of one for Finish.
    void Changed(const TextChange& change) noexcept;
    // Lets out a listener's failure, once the edit is done.
    void Finish();
    // The change as the listeners hear of it.
    static TextChange Told(const UndoHistory::Change& change);
    // The change that takes back replacing `length` bytes at `pos` with
    // `inserted` bytes, before it is made: the bytes taken away copied, or,
    // when they are most of the text, room for the whole old text.
    UndoHistory::Change ChangeFor(std::size_t pos, std::size_t length, std::size_t inserted) const;
    // Makes the edit `change` stands for, putting in `bytes`; the text, its
    // lines, widths and rows follow, or, out of memory, all stay as they were.
    void Apply(UndoHistory::Change& change, std::string_view bytes);
    // The lines' widths and the rows follow the index's edit `blocks` of an
    // edit made in the text; out of memory, they and the index stay as they
    // were, and `textBack()` takes the text back (needing no memory).
    template <class TextBack>
    void FollowIndex(std::size_t pos, std::size_t length, std::size_t inserted, std::size_t oldLines,
        const LineIndex::Edit& blocks, TextBack textBack);
    // The same, the new text made beside the old one, which `change` keeps.
    void ApplyBeside(UndoHistory::Change& change, std::string_view bytes);
    // Swaps the text with its lines and widths with `other`'s.
    void SwapTexts(UndoHistory::WholeText& other) noexcept;
    // Swaps a change of the history: undoes it, or makes it again.
    void Swap(UndoHistory::Change& change);
    // The whole text becomes `other`'s, its lines indexed: one undo step.
    void SetWhole(std::unique_ptr<UndoHistory::WholeText> other);
    // Swaps a whole new text (SetText) and lays out the rows again.
    void SwapWhole(UndoHistory::Change& change) noexcept;
    // Swaps the text with the whole text a change keeps on its other side.
    void SwapSides(UndoHistory::Change& change);
    // Swaps `changes`, last first or first first, and returns where the
    // changes swapped end; when memory runs out, swaps back those swapped
    // (`takeBack`), or forgets the history (see SwapAll's body).
    std::size_t SwapAll(std::vector<UndoHistory::Change>& changes, bool lastFirst, bool takeBack);
    // The row `piece` of the line at `lineStart`.
    Row MakeRow(std::size_t line, std::size_t lineStart, std::size_t piece) const;
    // Where line `line` ends, read on from `from` in it: a look at the next
    // bytes finds the end of a short line, the index that of a long one.
    std::size_t LineEndFrom(std::size_t line, std::size_t from) const;
    // The advances and the measured widths follow the layout.
    void MeasureAsLaidOut() noexcept;
    // Lays out about `bytes` bytes more of what is kept of the text.
    void LayOutMore(std::size_t bytes) const;
    // The text is empty or ends with a line break: its last line is empty.
    bool LastLineEmpty() const;
    TextBuffer text_;
    LineIndex index_;
    // What is worked out of the text and kept, laid out further by const
    // calls too (LayOutThrough).
    mutable LineWidths widths_;
    mutable RowLayout layout_;
    UndoHistory history_;
    std::vector<TextListener*> listeners_;
    std::exception_ptr listenerFailure_;
    std::uint64_t edits_ = 0;
    std::size_t editLayoutBytes_;

    // Where the append between BeginAppend and EndAppend puts its line breaks.
    bool appendAfterBreak_ = true;
    // The lines of the batch appended last, for the index.
    std::vector<LineIndex::Run> appendRuns_;

    // How many times the layout was set anew or more of it worked out: with
    // the edits, it makes LinesVersion().
    mutable std::uint64_t layoutChanges_ = 0;
};

} // namespace bytrow
