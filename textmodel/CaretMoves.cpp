/*
 * Works out caret places by reading the text model, without changing it or keeping state between
 * calls. The word functions sort bytes with KindOf and step over runs of one kind, leaving line
 * breaks to the character moves so a CR LF isn't split. For a move between rows, RowsAway finds
 * the caret's row with RowOf and lets AtX turn the target row and the sideways place into a caret.
 */
#include "textmodel/CaretMoves.h"

#include <algorithm>
#include <string>

#include "conversions/LineBreak.h"
#include "textmodel/TextModel.h"

namespace bytrow {

namespace {

enum class Kind { Blank, Break, Word, Sign };

Kind KindOf(char byte)
{
    // As a signed char, a byte from 0x80 up would be negative and fail the 0xC0 test below.
    const auto c = static_cast<unsigned char>(byte);
    if (c == ' ' || c == '\t')
        return Kind::Blank;
    if (IsLineBreakByte(byte))
        return Kind::Break;
    // Bytes 0x80 to 0xBF, 0xD7 and 0xF7 fall through to Sign.
    const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'
        || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    return letterOrDigit ? Kind::Word : Kind::Sign;
}

} // namespace

std::size_t CaretMoves::PreviousCharacter(const TextModel& text, std::size_t pos)
{
    if (pos == 0)
        return 0;
    // A CR LF is passed over whole.
    return text.Buffer().CharacterBefore(pos);
}

std::size_t CaretMoves::NextCharacter(const TextModel& text, std::size_t pos)
{
    if (pos >= text.Size())
        return text.Size();
    // At least one byte, so repeated calls reach the end of the text.
    return pos + std::max<std::size_t>(1, text.Buffer().LineBreakLength(pos));
}

std::size_t CaretMoves::NextWord(const TextModel& text, std::size_t pos)
{
    const std::size_t size = text.Size();
    if (pos >= size)
        return size;
    const Kind kind = KindOf(text.At(pos));
    if (kind == Kind::Break) {
        pos = NextCharacter(text, pos);
    } else if (kind != Kind::Blank) {
        while (pos < size && KindOf(text.At(pos)) == kind)
            ++pos;
    }
    // Also skips the blanks that start a line: from the CR in "a\r\n  b" the caret goes from 1 to
    // 3, then to 5.
    while (pos < size && KindOf(text.At(pos)) == Kind::Blank)
        ++pos;
    return pos;
}

std::size_t CaretMoves::PreviousWord(const TextModel& text, std::size_t pos)
{
    while (pos > 0 && KindOf(text.At(pos - 1)) == Kind::Blank)
        --pos;
    if (pos == 0)
        return 0;
    const Kind kind = KindOf(text.At(pos - 1));
    // Stops before the break, at the end of the line above.
    if (kind == Kind::Break)
        return PreviousCharacter(text, pos);
    while (pos > 0 && KindOf(text.At(pos - 1)) == kind)
        --pos;
    return pos;
}

std::pair<std::size_t, std::size_t> CaretMoves::WordAt(const TextModel& text, std::size_t pos)
{
    const std::size_t size = text.Size();
    if (size == 0)
        return {0, 0};
    // At the end of a word, the word before.
    if (pos >= size || (pos > 0 && KindOf(text.At(pos)) == Kind::Break && KindOf(text.At(pos - 1)) != Kind::Break))
        pos = pos > 0 ? pos - 1 : 0;
    const Kind kind = KindOf(text.At(pos));
    if (kind == Kind::Break) {
        // The place may be on the LF: at the end of "ab\r\n", 4 becomes 3, and the start moves
        // back to the CR at 2, giving [2, 4).
        const std::size_t start = pos > 0 && text.Buffer().LineBreakLength(pos - 1) == 2 ? pos - 1 : pos;
        return {start, NextCharacter(text, start)};
    }
    // Blanks form a run of their own here.
    std::size_t first = pos;
    std::size_t last = pos + 1;
    while (first > 0 && KindOf(text.At(first - 1)) == kind)
        --first;
    while (last < size && KindOf(text.At(last)) == kind)
        ++last;
    return {first, last};
}

std::pair<std::size_t, std::size_t> CaretMoves::LineAt(const TextModel& text, std::size_t pos)
{
    const std::size_t line = text.LineOf(pos);
    const std::size_t next = line + 1 < text.TextLines() ? text.LineStart(line + 1) : text.Size();
    return {text.LineStart(line), next};
}

std::size_t CaretMoves::RowOf(const TextModel& text, Caret caret)
{
    return text.RowOf(caret.pos, caret.atRowEnd);
}

CaretMoves::Caret CaretMoves::RowStart(const TextModel& text, Caret caret)
{
    return {text.RowAt(RowOf(text, caret)).start, false};
}

CaretMoves::Caret CaretMoves::RowEnd(const TextModel& text, Caret caret)
{
    const TextModel::Row row = text.RowAt(RowOf(text, caret));
    // The end of a piece that isn't the last is also the next row's start; without the flag the
    // caret would show there.
    return {row.end, !row.lastPiece};
}

std::int64_t CaretMoves::XOf(const TextModel& text, Caret caret)
{
    return text.XOf(caret.pos, caret.atRowEnd);
}

CaretMoves::Caret CaretMoves::AtX(const TextModel& text, std::size_t rowNumber, std::int64_t x)
{
    const TextModel::Row row = text.RowAt(std::min(rowNumber, text.Rows() - 1));
    const std::size_t pos = text.PlaceInRow(row, x);
    return {pos, pos == row.end && !row.lastPiece};
}

CaretMoves::Caret CaretMoves::RowsAway(const TextModel& text, Caret caret, std::int64_t x, std::ptrdiff_t rows)
{
    // Signed, so going up 3 from row 2 gives -1 instead of wrapping round.
    const auto row = static_cast<std::ptrdiff_t>(RowOf(text, caret));
    const auto last = static_cast<std::ptrdiff_t>(text.Rows()) - 1;
    // Past the first row the caret goes to the start, past the last to the
    // end.
    if (row + rows < 0)
        return {0, false};
    if (row + rows > last)
        return {text.Size(), false};
    return AtX(text, static_cast<std::size_t>(row + rows), x);
}

} // namespace bytrow
