#include "textmodel/TextModel.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "conversions/BigBuffer.h"
#include "conversions/LineBatch.h"
#include "conversions/LineBreak.h"
#include "conversions/LineText.h"
#include "textmodel/PenWalk.h"
#include "textmodel/TextListener.h"

namespace bytrow {

namespace {

// CR LF after (or before) each line appended.
constexpr std::size_t LineBreakBytes = 2;

// A list of lines handed over as a batch.
class ListBatch final : public LineBatch {
public:
    explicit ListBatch(const LineList& lines) : lines_(lines) {}
    std::size_t Count() const override { return lines_.size(); }
    std::size_t Bytes(std::size_t i) const override { return lines_[i].size(); }
    char* Write(std::size_t i, char* out) const override { return std::copy(lines_[i].begin(), lines_[i].end(), out); }

private:
    const LineList& lines_;
};

// Bytes laid out between two steps: a millisecond or two of text that wraps
// into many rows.
constexpr std::size_t LayoutSlice = std::size_t{1} << 18;

} // namespace

TextModel::TextModel(std::size_t editLayoutBytes, std::size_t undoBudget)
    : history_(undoBudget)
    , editLayoutBytes_(editLayoutBytes)
{
    index_.Build(text_);
    layout_.Reset(Advances(), 0);
}

void TextModel::CheckInvariants() const
{
    widths_.CheckInvariants(text_, index_);
    layout_.CheckInvariants(text_, index_);
}

void TextModel::AddListener(TextListener* listener)
{
    listeners_.push_back(listener);
}

void TextModel::RemoveListener(TextListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TextModel::Changed(const TextChange& change) noexcept
{
    ++edits_;
    // A listener that fails does not stop the others hearing of the change:
    // its failure goes out once the edit is done (Finish).
    for (TextListener* listener : listeners_) {
        try {
            listener->TextChanged(change);
        } catch (...) {
            if (!listenerFailure_)
                listenerFailure_ = std::current_exception();
        }
    }
}

void TextModel::Finish()
{
    if (listenerFailure_)
        std::rethrow_exception(std::exchange(listenerFailure_, nullptr));
}

TextChange TextModel::Told(const UndoHistory::Change& change)
{
    const TextBuffer::Pieces removed = change.other ? change.other->text.Range(change.pos, change.outLength)
                                                    : TextBuffer::Pieces{change.outOfText, {}};
    return {change.pos, change.outLength, change.inText, removed, false};
}

UndoHistory::Change TextModel::ChangeFor(std::size_t pos, std::size_t length, std::size_t inserted) const
{
    UndoHistory::Change change = UndoHistory::Change::At(pos, inserted, length);
    // Most of the text taken away: the new text is made beside it and the
    // old one kept whole, rather than its bytes copied out and, for Undo,
    // moved back in.
    if (length > Size() / 2)
        change.other = std::make_unique<UndoHistory::WholeText>();
    else
        change.outOfText = text_.Copy(pos, length);
    return change;
}

void TextModel::Apply(UndoHistory::Change& change, std::string_view bytes)
{
    if (change.other) {
        ApplyBeside(change, bytes);
        return;
    }
    const std::size_t pos = change.pos;
    const std::size_t length = change.outLength;
    const std::size_t oldLines = index_.Lines();
    text_.MakeRoom(pos, length, bytes.size());
    text_.Remove(pos, length);
    text_.Insert(pos, bytes);
    // From here each part either follows the text or throws with itself as
    // it was; the parts before it are then taken back, the text last, in
    // the room it already has.
    const auto textBack = [&] {
        text_.Remove(pos, bytes.size());
        text_.Insert(pos, change.outOfText);
    };
    LineIndex::Edit blocks;
    try {
        blocks = index_.Update(text_, pos, length, bytes.size());
    } catch (...) {
        textBack();
        throw;
    }
    FollowIndex(pos, length, bytes.size(), oldLines, blocks, textBack);
}

template <class TextBack>
void TextModel::FollowIndex(std::size_t pos, std::size_t length, std::size_t inserted, std::size_t oldLines,
    const LineIndex::Edit& blocks, TextBack textBack)
{
    LineWidths::Edit measured;
    try {
        measured = widths_.Edited(text_, index_, blocks.first, blocks.removed.size(), blocks.added);
    } catch (...) {
        index_.Revert(blocks);
        textBack();
        throw;
    }
    try {
        layout_.Edited(text_, index_, pos, length, inserted, oldLines, editLayoutBytes_);
    } catch (...) {
        widths_.Revert(measured);
        index_.Revert(blocks);
        textBack();
        throw;
    }
}

void TextModel::ApplyBeside(UndoHistory::Change& change, std::string_view bytes)
{
    const std::size_t pos = change.pos;
    const std::size_t length = change.outLength;
    const std::size_t oldLines = index_.Lines();
    UndoHistory::WholeText& other = *change.other;
    // The new text, its lines and widths, made beside the old ones: what
    // stays of the old text is copied, the index and widths are the old
    // ones with the blocks the edit touched made again.
    const std::size_t size = Size() - length + bytes.size();
    std::string fresh;
    if (size > 0) {
        ReserveBig(fresh, size);
        for (const std::string_view piece : text_.Range(0, pos))
            fresh.append(piece);
        fresh.append(bytes);
        for (const std::string_view piece : text_.Range(pos + length, Size() - pos - length))
            fresh.append(piece);
    }
    other.text.Adopt(std::move(fresh));
    other.index = index_;
    const LineIndex::Edit blocks = other.index.Update(other.text, pos, length, bytes.size());
    other.widths = widths_;
    other.widths.Edited(other.text, other.index, blocks.first, blocks.removed.size(), blocks.added);
    // The new text takes the old one's place, and the change keeps the old.
    SwapTexts(other);
    try {
        layout_.Edited(text_, index_, pos, length, bytes.size(), oldLines, editLayoutBytes_);
    } catch (...) {
        SwapTexts(other);
        throw;
    }
}

void TextModel::SwapTexts(UndoHistory::WholeText& other) noexcept
{
    std::swap(text_, other.text);
    std::swap(index_, other.index);
    std::swap(widths_, other.widths);
    // A text kept aside was measured with the advances of its time.
    MeasureAsLaidOut();
}

void TextModel::Replace(std::size_t pos, std::size_t length, std::string_view bytes, EditKind kind)
{
    pos = std::min(pos, Size());
    length = std::min(length, Size() - pos);
    if (length == 0 && bytes.empty())
        return;
    // Typing goes into steps a word at a time.
    const bool mayJoin = kind != EditKind::Typing || pos == 0 || bytes.empty()
        || !StartsTypedStep(text_.At(pos - 1), bytes.front());
    // Whatever needs memory comes first: a copy of the bytes taken away, the
    // room in the history, then the text and all that follows it.
    UndoHistory::Pending pending = history_.Prepare(ChangeFor(pos, length, bytes.size()), kind, mayJoin);
    Apply(pending.change, bytes);
    // The listeners hear of it while its bytes are where the change keeps
    // them, before the history may join them to the step before.
    Changed(Told(pending.change));
    history_.Commit(std::move(pending));
    Finish();
}

void TextModel::SetText(std::string text, const Step& step)
{
    auto other = std::make_unique<UndoHistory::WholeText>();
    other->text.Adopt(std::move(text));
    other->index.Build(other->text, step);
    SetWhole(std::move(other));
}

void TextModel::SetText(std::string text, LineIndex index)
{
    auto other = std::make_unique<UndoHistory::WholeText>();
    other->text.Adopt(std::move(text));
    other->index = std::move(index);
    SetWhole(std::move(other));
}

void TextModel::SetWhole(std::unique_ptr<UndoHistory::WholeText> other)
{
    UndoHistory::Change change = UndoHistory::Change::At(0, other->text.Size(), Size());
    change.whole = true;
    change.other = std::move(other);
    UndoHistory::Pending pending = history_.Prepare(std::move(change), EditKind::Other);
    // What it replaces is kept for Undo.
    SwapWhole(pending.change);
    history_.Commit(std::move(pending));
    Finish();
}

void TextModel::Reserve(std::size_t bytes, const Step& step)
{
    text_.Reserve(bytes, step);
}

void TextModel::SwapWhole(UndoHistory::Change& change) noexcept
{
    UndoHistory::WholeText& other = *change.other;
    SwapTexts(other);
    layout_.Reset(layout_.Widths(), layout_.WrapWidth());
    std::swap(change.inText, change.outLength);
    Changed({0, other.text.Size(), text_.Size(), other.text.All(), true});
}

void TextModel::SwapSides(UndoHistory::Change& change)
{
    // The text on the other side differs from this one only at the change:
    // the rows follow as they follow an edit there.
    UndoHistory::WholeText& other = *change.other;
    const std::size_t pos = change.pos;
    const std::size_t removed = change.inText;
    const std::size_t inserted = other.text.Size() - (Size() - removed);
    const std::size_t oldLines = index_.Lines();
    SwapTexts(other);
    try {
        layout_.Edited(text_, index_, pos, removed, inserted, oldLines, editLayoutBytes_);
    } catch (...) {
        SwapTexts(other);
        throw;
    }
    change.inText = inserted;
    change.outLength = removed;
    Changed(Told(change));
}

void TextModel::Swap(UndoHistory::Change& change)
{
    if (change.whole) {
        SwapWhole(change);
        return;
    }
    if (change.other) {
        SwapSides(change);
        return;
    }
    // Made the other way round: the bytes it put in give way to those it
    // took away, as an edit (which may keep the text whole instead).
    UndoHistory::Change back = ChangeFor(change.pos, change.inText, change.outOfText.size());
    Apply(back, change.outOfText);
    change = std::move(back);
    Changed(Told(change));
}

std::size_t TextModel::SwapAll(std::vector<UndoHistory::Change>& changes, bool lastFirst, bool takeBack)
{
    const std::size_t count = changes.size();
    const auto at = [&](std::size_t i) -> UndoHistory::Change& { return changes[lastFirst ? count - 1 - i : i]; };
    std::size_t done = 0;
    // Where the changes swapped so far end: past the bytes the last one put
    // in, or, where it changed bytes before that end, the end moved with it
    // (Delete after Delete: each puts its bytes back before the next one's).
    std::size_t caret = 0;
    bool any = false;
    try {
        for (; done < count; ++done) {
            UndoHistory::Change& change = at(done);
            Swap(change);
            if (change.whole) {
                caret = 0;
                any = false;
                continue;
            }
            const std::size_t after = change.pos + change.outLength;
            caret = any && caret >= after ? caret - change.outLength + change.inText : change.pos + change.inText;
            any = true;
        }
    } catch (...) {
        // Out of memory half way: the changes swapped go back, and the step
        // stays as it was. Where that finds no memory either, or nothing is
        // to go back, the text stays as it now is, and the history, whose
        // steps no longer fit it, is forgotten.
        try {
            if (!takeBack)
                throw;
            while (done-- > 0)
                Swap(at(done));
        } catch (...) {
            history_.Clear();
        }
        throw;
    }
    return caret;
}

void TextModel::CancelGroup()
{
    std::vector<UndoHistory::Change> changes = history_.CancelGroup();
    SwapAll(changes, true, false);
    Finish();
}

std::optional<std::size_t> TextModel::Undo()
{
    if (!history_.CanUndo())
        return std::nullopt;
    history_.MakeRoomToUndo();
    const std::size_t caret = SwapAll(history_.ToUndo().changes, true, true);
    history_.Undone();
    Finish();
    return caret;
}

std::optional<std::size_t> TextModel::Redo()
{
    if (!history_.CanRedo())
        return std::nullopt;
    history_.MakeRoomToRedo();
    const std::size_t caret = SwapAll(history_.ToRedo().changes, false, true);
    history_.Redone();
    Finish();
    return caret;
}

void TextModel::BeginAppend()
{
    appendAfterBreak_ = LastLineEmpty();
    BeginGroup();
}

void TextModel::AppendLines(const LineList& lines)
{
    AppendLines(ListBatch(lines));
}

void TextModel::AppendLines(const LineBatch& lines)
{
    const std::size_t count = lines.Count();
    if (count == 0)
        return;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i)
        bytes += lines.Bytes(i) + LineBreakBytes;
    const std::size_t pos = Size();
    const std::size_t oldLines = index_.Lines();
    // Whatever needs memory comes first: the room in the history, for the
    // lines' runs and at the end of the text.
    UndoHistory::Pending pending = history_.Prepare(ChangeFor(pos, 0, bytes), EditKind::Other);
    appendRuns_.clear();
    appendRuns_.reserve(count + 1);
    char* const start = text_.EndRoom(bytes);
    char* out = start;
    // Each line followed by CR LF; after a line that has no line break yet,
    // each CR LF goes before its line instead: the first ends that line, and
    // the text ends open.
    std::size_t before = 0; // the bytes of the line the next CR LF ends
    for (std::size_t i = 0; i < count; ++i) {
        if (appendAfterBreak_) {
            out = lines.Write(i, out);
            *out++ = '\r';
            *out++ = '\n';
            appendRuns_.push_back({lines.Bytes(i), LineBreakBytes});
        } else {
            *out++ = '\r';
            *out++ = '\n';
            appendRuns_.push_back({before, LineBreakBytes});
            out = lines.Write(i, out);
            before = lines.Bytes(i);
        }
    }
    if (!appendAfterBreak_)
        appendRuns_.push_back({before, 0});
    // Lines that hold a CR or an LF of their own are found the way any edit
    // finds them.
    const std::size_t breakBytes = CountLineBreakBytes({start, static_cast<std::size_t>(out - start)});
    text_.Appended(bytes);
    const auto textBack = [&] { text_.Remove(pos, bytes); };
    LineIndex::Edit blocks;
    try {
        blocks = breakBytes == count * LineBreakBytes ? index_.Append(appendRuns_)
                                                      : index_.Update(text_, pos, 0, bytes);
    } catch (...) {
        textBack();
        throw;
    }
    FollowIndex(pos, 0, bytes, oldLines, blocks, textBack);
    Changed(Told(pending.change));
    history_.Commit(std::move(pending));
    Finish();
}

void TextModel::EndAppend()
{
    EndGroup();
}

void TextModel::CancelAppend()
{
    CancelGroup();
}

void TextModel::SetLayout(const Advances& advances, std::int64_t wrapWidth)
{
    layout_.Reset(advances, wrapWidth);
    MeasureAsLaidOut();
    ++layoutChanges_;
}

void TextModel::MeasureAsLaidOut() noexcept
{
    // Only a memo that wraps nothing measures its lines, and a text kept
    // aside was measured with the advances of its time.
    if (layout_.Wraps())
        widths_.Stop();
    else if (!widths_.On() || widths_.Widths() != layout_.Widths())
        widths_.Reset(layout_.Widths());
}

bool TextModel::AdvanceLayout(std::size_t bytes)
{
    LayOutMore(bytes);
    return LayoutDone();
}

void TextModel::LayOutMore(std::size_t bytes) const
{
    if (LayoutDone())
        return;
    ++layoutChanges_;
    if (!layout_.Done(index_))
        layout_.Advance(text_, index_, bytes);
    else
        widths_.Advance(text_, index_, bytes);
}

std::size_t TextModel::LaidOutTo() const
{
    return layout_.Wraps() ? layout_.LaidOutTo() : widths_.MeasuredTo(index_);
}

void TextModel::CompleteLayout(const Step& step)
{
    // The step may change the text (events are handled there): the layout
    // then goes on with the new text.
    while (!LayoutDone()) {
        AdvanceLayout(LayoutSlice);
        if (step && !LayoutDone())
            step();
    }
}

void TextModel::LayOutThrough(std::size_t pos) const
{
    while (!LayoutDone() && LaidOutTo() <= pos)
        LayOutMore(LayoutSlice);
}

TextModel::Row TextModel::MakeRow(std::size_t line, std::size_t lineStart, std::size_t piece) const
{
    Row row{line, lineStart, piece, lineStart, lineStart, true};
    if (const RowLayout::Starts* starts = layout_.StartsOf(line)) {
        piece = std::min(piece, starts->size());
        row.piece = piece;
        if (piece > 0)
            row.start = lineStart + (*starts)[piece - 1];
        if (piece < starts->size()) {
            row.end = lineStart + (*starts)[piece];
            row.lastPiece = false;
            return row;
        }
    }
    row.end = LineEndFrom(line, row.start);
    return row;
}

std::size_t TextModel::LineEndFrom(std::size_t line, std::size_t from) const
{
    // Most lines are short; the index finds the end of a long one by its
    // blocks, where a search would read the whole line.
    constexpr std::size_t Look = 256;
    const std::size_t end = text_.FindLineBreak(from, Look);
    return end != TextBuffer::npos ? end : index_.LineEnd(line, text_);
}

TextModel::Row TextModel::RowAt(std::size_t row) const
{
    if (row >= Rows()) {
        const std::size_t last = index_.Lines() - 1;
        const std::size_t start = index_.LineStart(last, text_);
        Row end = MakeRow(last, start, ~std::size_t{0});
        end.start = end.end;
        return end;
    }
    const auto [line, piece] = layout_.LineOfRow(row);
    return MakeRow(line, index_.LineStart(line, text_), piece);
}

TextModel::Row TextModel::NextRow(const Row& row) const
{
    if (!row.lastPiece)
        return MakeRow(row.line, row.lineStart, row.piece + 1);
    if (row.end >= Size()) {
        Row end = row;
        end.start = end.end;
        return end;
    }
    return MakeRow(row.line + 1, row.end + text_.LineBreakLength(row.end), 0);
}

std::size_t TextModel::RowOf(std::size_t pos, bool atRowEnd) const
{
    pos = std::min(pos, Size());
    const std::size_t line = index_.LineOf(pos, text_);
    const std::size_t first = layout_.FirstRow(line);
    const RowLayout::Starts* starts = layout_.StartsOf(line);
    if (starts == nullptr)
        return first;
    const std::size_t offset = pos - index_.LineStart(line, text_);
    auto piece = static_cast<std::size_t>(std::upper_bound(starts->begin(), starts->end(), offset) - starts->begin());
    if (atRowEnd && piece > 0 && (*starts)[piece - 1] == offset)
        --piece;
    return first + piece;
}

std::int64_t TextModel::XOf(std::size_t pos, bool atRowEnd) const
{
    pos = std::min(pos, Size());
    return XInRow(RowAt(RowOf(pos, atRowEnd)), pos);
}

std::int64_t TextModel::XInRow(const Row& row, std::size_t pos) const
{
    pos = std::clamp(pos, row.start, row.end);
    if (widths_.On() && row.piece == 0 && row.lastPiece)
        return widths_.XOf(text_, index_, row.start, pos);
    return PenWalk::To(text_, row.start, pos, 0, layout_.Widths());
}

std::size_t TextModel::PlaceInRow(const Row& row, std::int64_t x) const
{
    if (widths_.On() && row.piece == 0 && row.lastPiece)
        return widths_.PlaceAt(text_, index_, row.start, row.end, x);
    return PenWalk::Nearest(text_, row.start, row.end, 0, x, layout_.Widths());
}

std::int64_t TextModel::WidestRow() const
{
    return widths_.On() ? widths_.Widest(index_) : 0;
}

bool TextModel::LastLineEmpty() const
{
    return Size() == 0 || IsLineBreakByte(At(Size() - 1));
}

std::size_t TextModel::DisplayLines() const
{
    return Rows() - (LastLineEmpty() ? 1 : 0);
}

} // namespace bytrow
