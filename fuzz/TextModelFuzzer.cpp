// The memo's text model (TextModel) and the caret moves worked out on it
// (CaretMoves), driven by a program of edits, undos, redos, appends and
// layouts read from the input, against a plain string with its undo and redo
// history kept as whole texts and the plain row splitter (NaiveRows).
//
// The input is a header, then operations until it is used up. Every
// operation is a byte read mod 32, so lower-case letters spell them in a
// seed; a code with no letter below is a replace ('r').
//   header   E, then a layout. E is the bytes an edit lays out at once:
//            0 the model's own budget, otherwise E * E / 8 + 1, so that
//            edits often leave the layout half done.
//   layout   A B T W: byte value b is 1 + (A + B * (b * 97 mod 251)) mod 192
//            64ths of a pixel wide (all alike when B is 0), tab stops are
//            1 + 2 * T apart, and the memo wraps at 16 * W (0: no wrapping).
//   place    F0 to FF: the caret, where the last change ended; otherwise
//            two bytes H L, (256 * H + L) mod (size + 1), or spread over the
//            whole text once it is longer than that.
//   k        a length: FF is the rest of the text (or all before the place).
//   bytes    N, then N mod 16 pieces, each a byte mod 16: 0 CR LF, 1 CR,
//            2 LF, 3 a space, 4 a tab, 5 three spaces, 6 "word", 7 a word of
//            48 letters, 8 bytes FF E9 80, 9 NUL, 10 "a", 11 "55 8B ", 12 ".,;",
//            13 LF CR, 14 the next byte, 15 M then M mod 32 bytes as they are.
//   a K                 AdvanceLayout(K)
//   b place k           Backspace: the k bytes before the place
//   c N {L lines Z}...  an append of N mod 4 batches, each of L mod 8 lines
//                       (bytes, CR and LF taken out), after which the layout
//                       advances by Z / 2 when Z is odd; then CancelAppend
//   d place k           Delete: the k bytes at the place
//   e ...               as c, then EndAppend
//   f Z place piece K   a run of the piece (as in bytes) repeated to
//                       64 * (K + 1) bytes, or for K from F0 on to
//                       16 KB * (K - EF), put in at the place, or, when Z
//                       is odd, made the whole text (SetText)
//   g H L K             reads displayed lines 256 * H + L on, K mod 8 of them
//                       and one more, without completing the layout
//   j                   StopJoining
//   k B                 SetUndoBudget: 64 * B bytes, or for 0 the system's
//   l layout            SetLayout
//   p S                 the full check (below), samples picked by S; at
//                       most 32 of them an input, besides the last
//   r place k bytes     Replace, EditKind::Other
//   s bytes             SetText
//   t place k bytes     Replace, EditKind::Typing
//   u                   Undo
//   v K                 Reserve(64 * K)
//   w H T K bytes       Replace of all the text but its first H mod 32 and
//                       last T mod 32 bytes (most of it, as Ctrl+A and
//                       typing, pasting or Delete), of EditKind K mod 4
//   y                   Redo
// An edit that would make the text longer than 72 KB (a few blocks of the
// line index) is left out. The plain text joins typed edits into one undo
// step by the rule the memo promises: typing right where the step's typing
// ended, Backspace right before what the step took away, Delete right where
// it took bytes away, all until the caret goes elsewhere (StopJoining, Undo,
// Redo, an append).
//
// Properties, after every operation:
// - CheckInvariants() holds: the rules of the rows and of the lines' widths;
// - the undo history holds no more than its budget, and no more steps to
//   undo or redo than the plain history; the plain history then forgets its
//   oldest steps (and its redo steps furthest from now) down to the
//   model's, and Undo and Redo must go back and forth exactly through those;
//   with the system's budget no step goes;
// - Text() and Size() are the plain text, and so is a copy kept by a
//   listener from the changes it hears (each change's removed bytes are the
//   bytes that were there, and the lines already follow it); Edits() counts
//   the changes; CanUndo and CanRedo are the plain history's;
// - Undo and Redo give nothing when there is no step, otherwise the place
//   where their change ends: 0 for a whole text, else a place from which
//   the new text ends as the old one did; CancelAppend leaves the text,
//   undo and redo as they were; AdvanceLayout(K) tells LayoutDone and adds
//   at most K + 1 rows (about K bytes laid out, a byte a row at least);
// - a displayed line read before the layout is done is the bytes of RowAt
//   for it, cut to 4,096, and the row after is NextRow's.
// The full check (p, and at the end of every input), over every place and
// row of a text up to 4 KB, and of a longer one at samples and in windows
// around its ends, its 16 KB steps and places picked at random:
// - the rows are at least the text's lines and at most the plain rows;
//   once CompleteLayout is done, they are the plain rows (NaiveRows) read by
//   RowAt(0) then NextRow, and by RowAt(r) for some r, each with its line,
//   its line's start, which row of its line it is and whether it is the
//   last; RowOf(row start) is the row, and RowOf(row end, at row end) too
//   for a row that is not the last of its line; RowOf and XOf of other
//   places are the plain ones; DisplayLines() is the rows, less one for an
//   empty text or one that ends in a line break;
// - TextLines() is the plain split's count (CR LF one line break, a lone CR
//   and a lone LF one each), and LineStart, LineEnd, LineOf (a place between
//   a CR and its LF on the line the break ends) and NextLineLongerThan agree
//   with it for lines picked at the ends, at 16 KB steps and at random;
// - a displayed line j, read through DisplayLineSource (LineAsLaidOut), is
//   its row cut to 4,096 bytes, read in order and out of order, a line past
//   the end is empty, and ReadLines gives the same into strings that held
//   something, and ReadSpan the same lines one after the other, each up to
//   its line break;
// - NextCharacter and PreviousCharacter never stop between a CR and its LF,
//   pass a CR LF whole and everything else a byte at a time, and each undoes
//   the other; NextWord and PreviousWord move the right way and stop on a
//   non-blank or at the ends, never inside a CR LF; WordAt holds its place
//   and is one line break or holds none; LineAt is the plain line with its
//   break;
// - AtX(row, x) is a place of the row, the one nearest x, RowOf of it is the
//   row and XOf of it within the row's width; RowStart and RowEnd keep the
//   caret in its row; RowsAway lands the right number of rows away, stopped
//   by the first and last rows;
// - RowWidth of a row is the pen walked to its end, and the widest row of a
//   memo that wraps nothing is the widest walked (0 for one that wraps);
//   before the layout is done, places and widths are already right and the
//   widest is at most the widest walked.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "conversions/LineBreak.h"
#include "conversions/LineList.h"
#include "tests/support/NaiveRows.h"
#include "textmodel/Advances.h"
#include "textmodel/CaretMoves.h"
#include "textmodel/DisplayLineSource.h"
#include "textmodel/EBrokenRule.h"
#include "textmodel/TextListener.h"
#include "textmodel/TextModel.h"

using namespace bytrow;
using bytrow::test::NaivePlaces;
using bytrow::test::NaiveRows;
using bytrow::test::RowRange;

namespace {

// A text is kept within this, a few blocks of the line index.
constexpr std::size_t MaxText = std::size_t{72} << 10;
// Full checks made at most for one input, besides the last, so that an
// input of many checks on a long text still runs fast.
constexpr int MaxFullChecks = 32;
// The line index cuts a text into blocks of about this many bytes.
constexpr std::size_t BlockBytes = std::size_t{16} << 10;
// A text longer than this is checked at samples and in windows of places,
// not at every place.
constexpr std::size_t LongText = 4096;

using namespace std::string_view_literals;

const std::array<std::string_view, 14> Pieces{"\r\n"sv, "\r"sv, "\n"sv, " "sv, "\t"sv, "   "sv, "word"sv,
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv"sv, "\xff\xe9\x80"sv, "\0"sv, "a"sv, "55 8B "sv, ".,;"sv,
    "\n\r"sv};

bool IsBreak(char c)
{
    return c == '\r' || c == '\n';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Whether `pos` stands between a CR and its LF.
bool Between(std::string_view text, std::size_t pos)
{
    return pos > 0 && pos < text.size() && text[pos - 1] == '\r' && text[pos] == '\n';
}

// A line of the plain text: its start, its end before the line break, and
// where the next line starts (the text's size for the last).
struct PlainLine {
    std::size_t start;
    std::size_t end;
    std::size_t next;
};

std::vector<PlainLine> PlainLines(std::string_view text)
{
    std::vector<PlainLine> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < text.size() && !IsBreak(text[end]))
            ++end;
        if (end == text.size()) {
            lines.push_back({start, end, end});
            return lines;
        }
        const std::size_t next = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        lines.push_back({start, end, next});
        start = next;
    }
}

// The plain line that holds `pos`: the last one starting at or before it.
std::size_t PlainLineOf(const std::vector<PlainLine>& lines, std::size_t pos)
{
    const auto after = std::upper_bound(lines.begin(), lines.end(), pos,
        [](std::size_t p, const PlainLine& line) { return p < line.start; });
    return static_cast<std::size_t>(after - lines.begin()) - 1;
}

// The plain row that shows `pos` (see TextModel::RowOf).
std::size_t PlainRowOf(const std::vector<RowRange>& rows, std::size_t pos, bool atRowEnd)
{
    const auto after = std::upper_bound(rows.begin(), rows.end(), pos,
        [](std::size_t p, const RowRange& row) { return p < row.first; });
    auto r = static_cast<std::size_t>(after - rows.begin()) - 1;
    if (atRowEnd && r > 0 && rows[r].first == pos && rows[r - 1].second == pos)
        --r;
    return r;
}

std::int64_t Distance(std::int64_t a, std::int64_t b)
{
    return a < b ? b - a : a - b;
}

// Samples for a check, the same for the same seed.
class Picker {
public:
    explicit Picker(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}

    // A number below n (0 when n is 0).
    std::size_t Below(std::size_t n)
    {
        state_ = state_ * 1664525u + 1013904223u;
        return n == 0 ? 0 : (state_ >> 8) % n;
    }

private:
    std::uint32_t state_;
};

// Keeps a copy of the text from the changes the model tells, and checks that
// each is told right.
class Shadow final : public TextListener {
public:
    explicit Shadow(const TextModel& model) : model_(model) {}

    void TextChanged(const TextChange& change) override
    {
        ++heard_;
        FUZZ_REQUIRE(change.pos <= text_.size() && change.removed <= text_.size() - change.pos);
        FUZZ_REQUIRE(change.removedBytes[0].size() + change.removedBytes[1].size() == change.removed);
        FUZZ_REQUIRE(text_.compare(change.pos, change.removedBytes[0].size(), change.removedBytes[0]) == 0);
        FUZZ_REQUIRE(text_.compare(change.pos + change.removedBytes[0].size(), change.removedBytes[1].size(),
                         change.removedBytes[1])
            == 0);
        if (change.whole)
            FUZZ_REQUIRE(change.pos == 0 && change.removed == text_.size() && change.inserted == model_.Size());
        FUZZ_REQUIRE(change.pos + change.inserted <= model_.Size());
        text_.replace(change.pos, change.removed, model_.Copy(change.pos, change.inserted));
        FUZZ_REQUIRE(text_.size() == model_.Size());
        // The lines already follow the change.
        FUZZ_REQUIRE(model_.TextLines() == Breaks() + 1);
    }

    const std::string& Text() const { return text_; }
    std::uint64_t Heard() const { return heard_; }

private:
    // CR LF one line break, a lone CR and a lone LF one each: every LF
    // and every CR that no LF follows.
    std::size_t Breaks() const
    {
        std::size_t count = 0;
        for (std::size_t at = text_.find('\n'); at != std::string::npos; at = text_.find('\n', at + 1))
            ++count;
        for (std::size_t at = text_.find('\r'); at != std::string::npos; at = text_.find('\r', at + 1))
            count += Between(text_, at + 1) ? 0 : 1;
        return count;
    }

    const TextModel& model_;
    std::string text_;
    std::uint64_t heard_ = 0;
};

// The plain text with its history. A step keeps the whole text on its other
// side: the text before it for Undo, after it for Redo.
struct Mirror {
    struct Step {
        std::string text;
        bool whole = false;
    };

    std::string text;
    std::vector<Step> undo;
    std::vector<Step> redo;

    // The last step may take more typing: of `kind`, at `at` (where typing
    // ends, or where Backspace or Delete took bytes away), when the step
    // put in nothing (`putNothing`).
    bool joinable = false;
    EditKind kind = EditKind::Other;
    std::size_t at = 0;
    bool putNothing = false;

    bool Joins(std::size_t pos, std::size_t length, std::string_view bytes, EditKind k) const
    {
        if (!joinable || k == EditKind::Other || undo.empty() || kind != k)
            return false;
        switch (k) {
        case EditKind::Typing: {
            // A word at a time: a blank after a non-blank, a line break and
            // what follows one start a step.
            if (length != 0 || pos != at || bytes.empty())
                return false;
            if (pos == 0)
                return true;
            const char before = text[pos - 1];
            const char first = bytes.front();
            return !IsBreak(first) && !IsBreak(before) && !(IsBlank(first) && !IsBlank(before));
        }
        case EditKind::Backspace: return bytes.empty() && putNothing && pos + length == at;
        case EditKind::Delete: return bytes.empty() && putNothing && pos == at;
        case EditKind::Other: break;
        }
        return false;
    }

    void Replace(std::size_t pos, std::size_t length, std::string_view bytes, EditKind k)
    {
        if (length == 0 && bytes.empty())
            return;
        if (Joins(pos, length, bytes, k)) {
            if (k == EditKind::Typing)
                at += bytes.size();
            else if (k == EditKind::Backspace)
                at = pos;
        } else {
            undo.push_back({text, false});
            kind = k;
            putNothing = bytes.empty();
            at = k == EditKind::Typing ? pos + bytes.size() : pos;
            joinable = k != EditKind::Other;
        }
        redo.clear();
        text.replace(pos, length, bytes);
    }

    void SetText(std::string whole)
    {
        undo.push_back({std::move(text), true});
        redo.clear();
        joinable = false;
        text = std::move(whole);
    }
};

class Run {
public:
    Run(FuzzInput& input, std::size_t editLayoutBytes) : in_(input), model_(editLayoutBytes), shadow_(model_)
    {
        model_.AddListener(&shadow_);
    }
    ~Run() { model_.RemoveListener(&shadow_); }

    void Go()
    {
        SetLayout();
        while (!in_.Empty()) {
            Operation();
            CheckText();
        }
        FullCheck(0);
    }

private:
    void SetLayout()
    {
        const unsigned a = in_.TakeByte();
        const unsigned b = in_.TakeByte();
        const unsigned t = in_.TakeByte();
        const unsigned w = in_.TakeByte();
        std::array<std::int32_t, 256> widths{};
        for (unsigned c = 0; c < 256; ++c)
            widths[c] = static_cast<std::int32_t>(1 + (a + b * ((c * 97) % 251)) % (3 * Advances::Unit));
        widths['\t'] = static_cast<std::int32_t>(1 + 2 * t);
        advances_ = Advances(widths);
        wrapWidth_ = 16 * static_cast<std::int64_t>(w);
        model_.SetLayout(advances_, wrapWidth_);
    }

    std::size_t TakePlace()
    {
        const std::size_t size = mirror_.text.size();
        const unsigned high = in_.TakeByte();
        if (high >= 0xF0)
            return std::min(caret_, size);
        const std::size_t value = high * 256 + in_.TakeByte();
        return size < 0xFFFF ? value % (size + 1) : value * (size + 1) / 0x10000;
    }

    std::size_t TakeLength(std::size_t most)
    {
        const unsigned k = in_.TakeByte();
        return k == 0xFF ? most : std::min<std::size_t>(k, most);
    }

    std::string TakePiece()
    {
        const unsigned c = in_.TakeByte() % 16;
        if (c < Pieces.size())
            return std::string(Pieces[c]);
        if (c == 14)
            return std::string(1, static_cast<char>(in_.TakeByte()));
        std::string bytes;
        for (unsigned m = in_.TakeByte() % 32; m > 0; --m)
            bytes += static_cast<char>(in_.TakeByte());
        return bytes;
    }

    std::string TakeBytes()
    {
        std::string bytes;
        for (unsigned n = in_.TakeByte() % 16; n > 0; --n)
            bytes += TakePiece();
        return bytes;
    }

    void Operation()
    {
        switch (in_.TakeByte() % 32) {
        case 'a' % 32: {
            const std::size_t bytes = in_.TakeByte();
            const std::size_t rows = model_.Rows();
            const bool done = model_.AdvanceLayout(bytes);
            FUZZ_REQUIRE(done == model_.LayoutDone());
            // About `bytes` bytes laid out, each row one at least.
            FUZZ_REQUIRE(model_.Rows() >= rows && model_.Rows() <= rows + bytes + 1);
            return;
        }
        case 'b' % 32: {
            const std::size_t place = TakePlace();
            const std::size_t length = TakeLength(place);
            Replace(place - length, length, {}, EditKind::Backspace);
            caret_ = place - length;
            return;
        }
        case 'c' % 32: Append(false); return;
        case 'd' % 32: {
            const std::size_t place = TakePlace();
            Replace(place, TakeLength(mirror_.text.size() - place), {}, EditKind::Delete);
            caret_ = place;
            return;
        }
        case 'e' % 32: Append(true); return;
        case 'f' % 32: Fill(); return;
        case 'g' % 32: ReadAhead(); return;
        case 'j' % 32:
            model_.StopJoining();
            mirror_.joinable = false;
            return;
        case 'k' % 32: {
            const std::size_t budget = in_.TakeByte();
            budget_ = budget == 0 ? UndoHistory::SystemBudget : 64 * budget;
            model_.SetUndoBudget(budget_);
            return;
        }
        case 'l' % 32: SetLayout(); return;
        case 'p' % 32: {
            const unsigned seed = in_.TakeByte();
            if (fullChecks_ < MaxFullChecks) {
                ++fullChecks_;
                FullCheck(seed);
            }
            return;
        }
        case 's' % 32: SetText(TakeBytes()); return;
        case 't' % 32: {
            const std::size_t place = TakePlace();
            const std::size_t length = TakeLength(mirror_.text.size() - place);
            const std::string bytes = TakeBytes();
            Replace(place, length, bytes, EditKind::Typing);
            caret_ = place + bytes.size();
            return;
        }
        case 'u' % 32: UndoRedo(true); return;
        case 'v' % 32: model_.Reserve(std::size_t{64} * in_.TakeByte()); return;
        case 'w' % 32: {
            const std::size_t size = mirror_.text.size();
            const std::size_t head = std::min<std::size_t>(in_.TakeByte() % 32, size);
            const std::size_t tail = std::min<std::size_t>(in_.TakeByte() % 32, size - head);
            static constexpr std::array<EditKind, 4> Kinds{EditKind::Other, EditKind::Typing, EditKind::Backspace,
                EditKind::Delete};
            const EditKind kind = Kinds[in_.TakeByte() % 4];
            std::string bytes = TakeBytes();
            // Backspace and Delete put nothing in.
            if (kind == EditKind::Backspace || kind == EditKind::Delete)
                bytes.clear();
            Replace(head, size - head - tail, bytes, kind);
            caret_ = head + bytes.size();
            return;
        }
        case 'y' % 32: UndoRedo(false); return;
        default: {
            const std::size_t place = TakePlace();
            const std::size_t length = TakeLength(mirror_.text.size() - place);
            const std::string bytes = TakeBytes();
            Replace(place, length, bytes, EditKind::Other);
            caret_ = place + bytes.size();
            return;
        }
        }
    }

    void Replace(std::size_t pos, std::size_t length, const std::string& bytes, EditKind kind)
    {
        if (mirror_.text.size() - length + bytes.size() > MaxText)
            return;
        model_.Replace(pos, length, bytes, kind);
        mirror_.Replace(pos, length, bytes, kind);
    }

    void SetText(std::string text)
    {
        caret_ = 0;
        model_.SetText(text);
        mirror_.SetText(std::move(text));
    }

    void Fill()
    {
        const bool whole = (in_.TakeByte() & 1) != 0;
        const std::size_t place = TakePlace();
        const std::string piece = TakePiece();
        const std::size_t k = in_.TakeByte();
        std::size_t bytes = k < 0xF0 ? 64 * (k + 1) : BlockBytes * (k - 0xEF);
        if (piece.empty())
            return;
        bytes = std::min(bytes, MaxText - (whole ? 0 : mirror_.text.size()));
        std::string run;
        while (run.size() < bytes)
            run += piece;
        run.resize(bytes);
        if (whole) {
            SetText(std::move(run));
            return;
        }
        Replace(place, 0, run, EditKind::Other);
        caret_ = place + run.size();
    }

    void Append(bool keep)
    {
        const bool afterBreak = mirror_.text.empty() || IsBreak(mirror_.text.back());
        std::string appended;
        model_.BeginAppend();
        for (unsigned batch = in_.TakeByte() % 4; batch > 0; --batch) {
            LineList lines;
            for (unsigned l = in_.TakeByte() % 8; l > 0; --l) {
                std::string line = TakeBytes();
                std::erase_if(line, IsBreak);
                lines.push_back(std::move(line));
            }
            std::string bytes;
            for (const std::string_view line : lines)
                bytes += afterBreak ? std::string(line) + "\r\n" : "\r\n" + std::string(line);
            if (mirror_.text.size() + appended.size() + bytes.size() > MaxText)
                break;
            model_.AppendLines(lines);
            appended += bytes;
            FUZZ_REQUIRE(model_.Text() == mirror_.text + appended);
            if (const unsigned between = in_.TakeByte(); between % 2 == 1)
                model_.AdvanceLayout(between / 2);
        }
        if (!keep) {
            // The plain text and its history stay as they were, and so must
            // the model's.
            model_.CancelAppend();
            return;
        }
        model_.EndAppend();
        mirror_.joinable = false;
        if (!appended.empty()) {
            mirror_.undo.push_back({mirror_.text, false});
            mirror_.redo.clear();
            mirror_.text += appended;
        }
        caret_ = mirror_.text.size();
    }

    void UndoRedo(bool undo)
    {
        std::vector<Mirror::Step>& from = undo ? mirror_.undo : mirror_.redo;
        std::vector<Mirror::Step>& to = undo ? mirror_.redo : mirror_.undo;
        const std::optional<std::size_t> caret = undo ? model_.Undo() : model_.Redo();
        if (from.empty()) {
            FUZZ_REQUIRE(!caret);
            return;
        }
        FUZZ_REQUIRE(caret.has_value());
        Mirror::Step step = std::move(from.back());
        from.pop_back();
        std::swap(step.text, mirror_.text);
        const std::string_view now = mirror_.text;
        const std::string_view was = step.text;
        if (step.whole) {
            FUZZ_REQUIRE(*caret == 0);
        } else {
            // The change ends at the caret: after it, the new text ends as
            // the old one did.
            FUZZ_REQUIRE(*caret <= now.size());
            const std::size_t rest = now.size() - *caret;
            FUZZ_REQUIRE(rest <= was.size() && was.substr(was.size() - rest) == now.substr(*caret));
        }
        to.push_back(std::move(step));
        mirror_.joinable = false;
        caret_ = *caret;
    }

    // Displayed lines read while the layout may be half done, against the
    // model's own rows.
    void ReadAhead()
    {
        std::size_t j = in_.TakeByte() * std::size_t{256};
        j += in_.TakeByte();
        const std::size_t count = in_.TakeByte() % 8 + 1;
        const std::size_t shown = model_.DisplayLines();
        FUZZ_REQUIRE(shown <= model_.Rows());
        if (shown > 0)
            j %= shown + 1;
        for (std::size_t i = 0; i < count; ++i, ++j) {
            const std::string line(lines_.LineAsLaidOut(j));
            if (j >= shown) {
                FUZZ_REQUIRE(line.empty());
                continue;
            }
            const TextModel::Row row = model_.RowAt(j);
            FUZZ_REQUIRE(row.start <= row.end && row.end <= mirror_.text.size());
            FUZZ_REQUIRE(
                line == mirror_.text.substr(row.start, std::min(row.end - row.start, DisplayLineSource::LineLimit)));
            // The row after, read on from this one; past the last row, an
            // empty row at the end.
            const TextModel::Row next = model_.NextRow(row);
            const TextModel::Row at = model_.RowAt(j + 1);
            FUZZ_REQUIRE(next.start == at.start && next.end == at.end);
            if (j + 1 < model_.Rows())
                FUZZ_REQUIRE(next.line == at.line && next.lineStart == at.lineStart && next.piece == at.piece
                    && next.lastPiece == at.lastPiece);
        }
    }

    void CheckText()
    {
        try {
            model_.CheckInvariants();
        } catch (const EBrokenRule& broken) {
            std::fprintf(stderr, "%s\n", broken.what());
            FUZZ_REQUIRE(false);
        }
        // Steps past the budget went, the oldest first: the plain history
        // forgets as many, and must then be the model's.
        if (budget_ != UndoHistory::SystemBudget)
            FUZZ_REQUIRE(model_.UndoHeldBytes() <= budget_);
        FUZZ_REQUIRE(model_.UndoSteps() <= mirror_.undo.size() && model_.RedoSteps() <= mirror_.redo.size());
        if (budget_ == UndoHistory::SystemBudget)
            FUZZ_REQUIRE(model_.UndoSteps() == mirror_.undo.size() && model_.RedoSteps() == mirror_.redo.size());
        mirror_.undo.erase(mirror_.undo.begin(),
            mirror_.undo.begin() + static_cast<std::ptrdiff_t>(mirror_.undo.size() - model_.UndoSteps()));
        mirror_.redo.erase(mirror_.redo.begin(),
            mirror_.redo.begin() + static_cast<std::ptrdiff_t>(mirror_.redo.size() - model_.RedoSteps()));
        FUZZ_REQUIRE(model_.Size() == mirror_.text.size());
        FUZZ_REQUIRE(model_.Text() == mirror_.text);
        FUZZ_REQUIRE(shadow_.Text() == mirror_.text);
        FUZZ_REQUIRE(model_.Edits() == shadow_.Heard());
        FUZZ_REQUIRE(model_.CanUndo() == !mirror_.undo.empty());
        FUZZ_REQUIRE(model_.CanRedo() == !mirror_.redo.empty());
    }

    // How many samples a check takes: fewer on a long text, where each
    // look-up of a line or a row scans a block of up to 16 KB.
    int Samples(int many) const { return mirror_.text.size() <= LongText ? many : std::max(1, many / 4); }

    void FullCheck(unsigned seed)
    {
        CheckText();
        Picker pick(seed);
        const std::string& text = mirror_.text;
        const std::vector<PlainLine> lines = PlainLines(text);
        const std::vector<RowRange> rows = NaiveRows(text, advances_, wrapWidth_);
        // Lines not laid out yet count as one row each.
        FUZZ_REQUIRE(model_.Rows() >= model_.TextLines() && model_.Rows() <= rows.size());
        const std::int64_t widest = Widest(rows);
        FUZZ_REQUIRE(model_.WidestRow() <= widest);
        if (wrapWidth_ == 0)
            CheckWidths(rows, pick);
        model_.CompleteLayout();
        FUZZ_REQUIRE(model_.LayoutDone());
        FUZZ_REQUIRE(model_.WidestRow() == (wrapWidth_ == 0 ? widest : 0));
        CheckWidths(rows, pick);
        CheckLines(lines, pick);
        CheckRows(lines, rows, pick);
        CheckDisplayLines(rows, pick);
        const std::vector<Window> windows = Windows(pick);
        CheckCharacters(windows);
        CheckWords(windows, lines, pick);
        CheckCaretRows(rows, pick);
    }

    // The widest row, walked.
    std::int64_t Widest(const std::vector<RowRange>& rows) const
    {
        std::int64_t widest = 0;
        for (const auto& [start, end] : rows)
            widest = std::max(widest, NaivePlaces(mirror_.text, start, end, advances_).back());
        return widest;
    }

    // Rows' widths and places in them, against the pen walked: the rows at
    // the ends and some picked, while the layout may be half done (a memo
    // that wraps nothing has its rows whole however far it is laid out).
    void CheckWidths(const std::vector<RowRange>& rows, Picker& pick)
    {
        for (int i = 0; i < Samples(8); ++i) {
            const std::size_t r = i == 0 ? 0 : i == 1 ? rows.size() - 1 : pick.Below(rows.size());
            const auto [start, end] = rows[r];
            const std::vector<std::int64_t> xs = NaivePlaces(mirror_.text, start, end, advances_);
            const TextModel::Row row = model_.RowAt(r);
            FUZZ_REQUIRE(row.start == start && row.end == end);
            FUZZ_REQUIRE(model_.RowWidth(row) == xs.back());
            const std::size_t pos = start + pick.Below(end - start + 1);
            FUZZ_REQUIRE(model_.XInRow(row, pos) == xs[pos - start]);
            const auto x = static_cast<std::int64_t>(pick.Below(static_cast<std::size_t>(xs.back()) + 64)) - 32;
            FUZZ_REQUIRE(model_.PlaceInRow(row, x) == start + bytrow::test::NaiveNearest(xs, x));
        }
    }

    void CheckLines(const std::vector<PlainLine>& lines, Picker& pick)
    {
        const std::string& text = mirror_.text;
        FUZZ_REQUIRE(model_.TextLines() == lines.size());
        std::vector<std::size_t> picked{0, lines.size() - 1, lines.size() / 2};
        for (std::size_t edge = BlockBytes; edge <= text.size(); edge += BlockBytes) {
            const std::size_t line = PlainLineOf(lines, edge);
            picked.push_back(line);
            if (line > 0)
                picked.push_back(line - 1);
        }
        for (int i = 0; i < Samples(4); ++i)
            picked.push_back(pick.Below(lines.size()));
        for (const std::size_t j : picked) {
            const PlainLine& line = lines[j];
            FUZZ_REQUIRE(model_.LineStart(j) == line.start);
            FUZZ_REQUIRE(model_.LineEnd(j) == line.end);
            FUZZ_REQUIRE(model_.LineOf(line.start) == j);
            FUZZ_REQUIRE(model_.LineOf(line.end) == j);
            FUZZ_REQUIRE(model_.LineOf(line.start + pick.Below(line.end - line.start + 1)) == j);
            if (line.next == line.end + 2)
                FUZZ_REQUIRE(model_.LineOf(line.end + 1) == j);
            if (j + 1 < lines.size())
                FUZZ_REQUIRE(model_.LineOf(line.next) == j + 1);
            // The first line from this one on that is longer than `bytes`.
            const std::size_t length = line.end - line.start;
            for (const std::size_t bytes : {std::size_t{0}, pick.Below(64), length, length > 0 ? length - 1 : 0}) {
                std::size_t k = j;
                while (k < lines.size() && lines[k].end - lines[k].start <= bytes)
                    ++k;
                const LineIndex::LinePlace found = model_.Index().NextLineLongerThan({j, line.start}, bytes,
                    model_.Buffer());
                FUZZ_REQUIRE(found.line == k);
                FUZZ_REQUIRE(found.start == (k < lines.size() ? lines[k].start : text.size()));
            }
        }
        FUZZ_REQUIRE(model_.LineOf(text.size()) == lines.size() - 1);
    }

    void CheckRows(const std::vector<PlainLine>& lines, const std::vector<RowRange>& rows, Picker& pick)
    {
        const std::string& text = mirror_.text;
        FUZZ_REQUIRE(model_.Rows() == rows.size());
        const std::size_t every = rows.size() / static_cast<std::size_t>(Samples(64)) + 1;
        const std::size_t phase = pick.Below(every);
        TextModel::Row row = model_.RowAt(0);
        std::size_t line = 0;
        std::size_t piece = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const bool lastPiece = r + 1 == rows.size() || rows[r].second != rows[r + 1].first;
            FUZZ_REQUIRE(row.start == rows[r].first && row.end == rows[r].second);
            FUZZ_REQUIRE(row.line == line && row.lineStart == lines[line].start && row.piece == piece);
            FUZZ_REQUIRE(row.lastPiece == lastPiece);
            // RowOf scans a block of the text: for every row of a short text,
            // for some of a long one.
            if (r % every == phase || r + 1 == rows.size()) {
                FUZZ_REQUIRE(model_.RowOf(row.start) == r);
                if (!row.lastPiece)
                    FUZZ_REQUIRE(model_.RowOf(row.end, true) == r);
            }
            if (lastPiece) {
                ++line;
                piece = 0;
            } else {
                ++piece;
            }
            row = model_.NextRow(row);
        }
        FUZZ_REQUIRE(line == lines.size());
        // Past the last row: an empty row at the end.
        FUZZ_REQUIRE(row.start == text.size() && row.end == text.size());
        for (int i = 0; i < Samples(4); ++i) {
            const std::size_t r = i == 0 ? rows.size() - 1 : pick.Below(rows.size());
            const TextModel::Row at = model_.RowAt(r);
            FUZZ_REQUIRE(at.start == rows[r].first && at.end == rows[r].second);
        }
        const bool emptyLast = text.empty() || IsBreak(text.back());
        FUZZ_REQUIRE(model_.DisplayLines() == rows.size() - (emptyLast ? 1 : 0));
        // Other places: the row that shows them, and how far into it they
        // stand.
        for (int i = 0; i < Samples(12); ++i) {
            const std::size_t pos = pick.Below(text.size() + 1);
            for (const bool atRowEnd : {false, true}) {
                const std::size_t r = PlainRowOf(rows, pos, atRowEnd);
                FUZZ_REQUIRE(model_.RowOf(pos, atRowEnd) == r);
                const std::vector<std::int64_t> xs = NaivePlaces(text, rows[r].first,
                    std::max(rows[r].first, std::min(pos, rows[r].second)), advances_);
                FUZZ_REQUIRE(CaretMoves::XOf(model_, {pos, atRowEnd}) == xs.back());
            }
        }
    }

    std::string Expected(const RowRange& row) const
    {
        return mirror_.text.substr(row.first, std::min(row.second - row.first, DisplayLineSource::LineLimit));
    }

    void CheckDisplayLines(const std::vector<RowRange>& rows, Picker& pick)
    {
        const std::size_t shown = model_.DisplayLines();
        for (std::size_t j = 0; j < shown; ++j)
            FUZZ_REQUIRE(lines_.LineAsLaidOut(j) == Expected(rows[j]));
        FUZZ_REQUIRE(lines_.LineAsLaidOut(shown).empty());
        // Out of order: at random, the same line again, and on from there.
        for (int i = 0; i < Samples(8); ++i) {
            const std::size_t j = pick.Below(shown + 2);
            const std::size_t again = pick.Below(3);
            for (std::size_t k = 0; k <= again; ++k)
                FUZZ_REQUIRE(lines_.LineAsLaidOut(j) == (j < shown ? Expected(rows[j]) : std::string()));
            if (j + 1 < shown)
                FUZZ_REQUIRE(lines_.LineAsLaidOut(j + 1) == Expected(rows[j + 1]));
            if (j > 0 && j - 1 < shown)
                FUZZ_REQUIRE(lines_.LineAsLaidOut(j - 1) == Expected(rows[j - 1]));
        }
        // A run of lines at once, maybe reaching past the end, into strings
        // that held something.
        for (int i = 0; i < 3; ++i) {
            const std::size_t first = pick.Below(shown + 2);
            const std::size_t count = pick.Below(10);
            LineList read(pick.Below(12), std::string(pick.Below(5000), 'x'));
            lines_.ReadLines(first, count, read);
            FUZZ_REQUIRE(read.size() == count);
            for (std::size_t k = 0; k < count; ++k)
                FUZZ_REQUIRE(read[k] == (first + k < shown ? Expected(rows[first + k]) : std::string()));
        }
        // Runs of lines as spans, maybe reaching past the end: each line of
        // a span, up to its line break, as it reads alone.
        for (int i = 0; i < 3; ++i) {
            std::size_t first = pick.Below(shown + 2);
            const std::size_t end = first + 1 + pick.Below(40);
            while (first < end) {
                std::string_view span;
                const std::size_t n = lines_.ReadSpan(first, end - first, span);
                FUZZ_REQUIRE(n >= 1 && n <= end - first);
                std::size_t at = 0;
                for (std::size_t k = 0; k < n; ++k) {
                    std::size_t lineEnd = k + 1 == n ? span.size() : at;
                    while (lineEnd < span.size() && !IsLineBreakByte(span[lineEnd]))
                        ++lineEnd;
                    FUZZ_REQUIRE(span.substr(at, lineEnd - at)
                        == (first + k < shown ? Expected(rows[first + k]) : std::string()));
                    if (k + 1 < n) {
                        FUZZ_REQUIRE(lineEnd < span.size());
                        at = lineEnd + LineBreakLength(span, lineEnd);
                    }
                }
                first += n;
            }
        }
    }

    // Places [first, last] of the text that are checked one by one: all of
    // a short text; the ends, the 16 KB steps and some other places of a
    // long one.
    struct Window {
        std::size_t first;
        std::size_t last;
    };

    std::vector<Window> Windows(Picker& pick) const
    {
        const std::size_t size = mirror_.text.size();
        constexpr std::size_t Half = 256;
        if (size <= LongText)
            return {{0, size}};
        std::vector<std::size_t> middles{0, size};
        for (std::size_t edge = BlockBytes; edge < size; edge += BlockBytes)
            middles.push_back(edge);
        for (int i = 0; i < 4; ++i)
            middles.push_back(pick.Below(size + 1));
        std::sort(middles.begin(), middles.end());
        std::vector<Window> windows;
        for (const std::size_t middle : middles) {
            const Window window{middle - std::min(middle, Half), std::min(middle + Half, size)};
            if (!windows.empty() && window.first <= windows.back().last)
                windows.back().last = window.last;
            else
                windows.push_back(window);
        }
        return windows;
    }

    void CheckCharacters(const std::vector<Window>& windows)
    {
        for (const Window& window : windows) {
            for (std::size_t pos = window.first; pos <= window.last; ++pos)
                CheckCharacter(pos);
        }
    }

    // A character at a time from `pos`, each way.
    void CheckCharacter(std::size_t pos)
    {
        const std::string& text = mirror_.text;
        const std::size_t size = text.size();
        const std::size_t next = CaretMoves::NextCharacter(model_, pos);
        const std::size_t previous = CaretMoves::PreviousCharacter(model_, pos);
        FUZZ_REQUIRE(!Between(text, next) && !Between(text, previous));
        FUZZ_REQUIRE(next <= size && previous <= pos);
        FUZZ_REQUIRE(pos == size ? next == size : next > pos);
        FUZZ_REQUIRE(pos == 0 ? previous == 0 : previous < pos);
        if (Between(text, pos))
            return;
        if (pos < size) {
            const bool crLf = text.compare(pos, 2, "\r\n") == 0;
            FUZZ_REQUIRE(next == pos + (crLf ? 2 : 1));
            FUZZ_REQUIRE(CaretMoves::PreviousCharacter(model_, next) == pos);
        }
        if (pos > 0)
            FUZZ_REQUIRE(CaretMoves::NextCharacter(model_, previous) == pos);
    }

    void CheckWords(const std::vector<Window>& windows, const std::vector<PlainLine>& lines, Picker& pick)
    {
        for (const Window& window : windows)
            WordByWord(window);
        const std::string& text = mirror_.text;
        const std::size_t size = text.size();
        for (int i = 0; i < Samples(16); ++i) {
            const std::size_t pos = pick.Below(size + 1);
            const std::size_t next = CaretMoves::NextWord(model_, pos);
            const std::size_t previous = CaretMoves::PreviousWord(model_, pos);
            FUZZ_REQUIRE(pos == size ? next == size : next > pos && next <= size);
            FUZZ_REQUIRE(pos == 0 ? previous == 0 : previous < pos);
            FUZZ_REQUIRE(!Between(text, next) && !Between(text, previous));

            const auto [first, last] = CaretMoves::WordAt(model_, pos);
            FUZZ_REQUIRE(first <= pos && pos <= last && last <= size);
            FUZZ_REQUIRE(size == 0 || first < last);
            FUZZ_REQUIRE(!Between(text, first) && !Between(text, last));
            const std::string_view word = std::string_view(text).substr(first, last - first);
            const bool lineBreak = word == "\r\n" || word == "\r" || word == "\n";
            FUZZ_REQUIRE(lineBreak || word.find_first_of("\r\n") == std::string_view::npos);

            const PlainLine& line = lines[PlainLineOf(lines, pos)];
            FUZZ_REQUIRE(CaretMoves::LineAt(model_, pos) == std::make_pair(line.start, line.next));
        }
    }

    // Word by word through the window, forwards and backwards: each move
    // goes the right way and stops on a non-blank or at an end of the text.
    void WordByWord(const Window& window)
    {
        const std::string& text = mirror_.text;
        const std::size_t size = text.size();
        for (std::size_t pos = window.first; pos < window.last;) {
            const std::size_t next = CaretMoves::NextWord(model_, pos);
            FUZZ_REQUIRE(next > pos && next <= size);
            FUZZ_REQUIRE(next == size || !IsBlank(text[next]));
            FUZZ_REQUIRE(!Between(text, next));
            pos = next;
        }
        FUZZ_REQUIRE(CaretMoves::NextWord(model_, size) == size);
        for (std::size_t pos = window.last; pos > window.first;) {
            const std::size_t previous = CaretMoves::PreviousWord(model_, pos);
            FUZZ_REQUIRE(previous < pos);
            FUZZ_REQUIRE(previous == 0 || !IsBlank(text[previous]));
            FUZZ_REQUIRE(!Between(text, previous));
            pos = previous;
        }
        FUZZ_REQUIRE(CaretMoves::PreviousWord(model_, 0) == 0);
    }

    void CheckCaretRows(const std::vector<RowRange>& rows, Picker& pick)
    {
        const std::string& text = mirror_.text;
        const auto last = static_cast<std::ptrdiff_t>(rows.size()) - 1;
        for (int i = 0; i < Samples(4); ++i) {
            const std::size_t r = i == 0 ? rows.size() - 1 : pick.Below(rows.size());
            const auto [start, end] = rows[r];
            const std::vector<std::int64_t> xs = NaivePlaces(text, start, end, advances_);
            const std::int64_t width = xs.back();
            for (const std::int64_t x : {std::int64_t{-5}, std::int64_t{0},
                     static_cast<std::int64_t>(pick.Below(static_cast<std::size_t>(width) + 200)) - 100, width + 1,
                     std::int64_t{1} << 40}) {
                const CaretMoves::Caret caret = CaretMoves::AtX(model_, r, x);
                FUZZ_REQUIRE(caret.pos >= start && caret.pos <= end);
                FUZZ_REQUIRE(CaretMoves::RowOf(model_, caret) == r);
                const std::int64_t at = CaretMoves::XOf(model_, caret);
                FUZZ_REQUIRE(at >= 0 && at <= width && at == xs[caret.pos - start]);
                // No place of the row is nearer.
                for (const std::int64_t other : xs)
                    FUZZ_REQUIRE(Distance(at, x) <= Distance(other, x));

                FUZZ_REQUIRE((CaretMoves::RowStart(model_, caret) == CaretMoves::Caret{start, false}));
                const CaretMoves::Caret rowEnd = CaretMoves::RowEnd(model_, caret);
                FUZZ_REQUIRE(rowEnd.pos == end && CaretMoves::RowOf(model_, rowEnd) == r);
                // One row up or down, a few, or past the first or last row.
                const std::ptrdiff_t far = last + 2;
                for (const std::ptrdiff_t away : {std::ptrdiff_t{-1}, std::ptrdiff_t{1},
                         static_cast<std::ptrdiff_t>(pick.Below(9)) - 4, pick.Below(2) == 0 ? far : -far}) {
                    const CaretMoves::Caret moved = CaretMoves::RowsAway(model_, caret, x, away);
                    const std::ptrdiff_t to = std::clamp(static_cast<std::ptrdiff_t>(r) + away, std::ptrdiff_t{0},
                        last);
                    FUZZ_REQUIRE(CaretMoves::RowOf(model_, moved) == static_cast<std::size_t>(to));
                }
            }
        }
    }

    FuzzInput& in_;
    TextModel model_;
    // The displayed lines, read as the commands read them, reading on from
    // the last line read.
    DisplayLineSource lines_{model_};
    Shadow shadow_;
    Mirror mirror_;
    Advances advances_;
    std::int64_t wrapWidth_ = 0;
    std::size_t budget_ = UndoHistory::SystemBudget;
    // Where the last change ended.
    std::size_t caret_ = 0;
    int fullChecks_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::size_t budget = input.TakeByte();
    Run run(input, budget == 0 ? TextModel::EditLayoutBytes : budget * budget / 8 + 1);
    run.Go();
    return 0;
}
