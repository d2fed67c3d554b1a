#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace bytrow {

class TextModel;

// Where the caret of a memo goes for each move, worked out on the text model
// alone: by characters (a CR LF is one), words, rows, pages and the whole
// text. Places are byte places; a place where a wrapped line goes on in the
// next row is both the end of one row and the start of the next, and the
// caret says which it stands at. Sideways places are in 64ths of a pixel
// from the start of the row.
class CaretMoves {
public:
    struct Caret {
        std::size_t pos = 0;
        bool atRowEnd = false;
        bool operator==(const Caret&) const = default;
    };

    static std::size_t PreviousCharacter(const TextModel& text, std::size_t pos);
    static std::size_t NextCharacter(const TextModel& text, std::size_t pos);

    // The start of the word before `pos`, and the start of the next word:
    // runs of letters and digits are words, and so are runs of other signs;
    // blanks between them are passed over, and a line break is a word of
    // its own.
    static std::size_t PreviousWord(const TextModel& text, std::size_t pos);
    static std::size_t NextWord(const TextModel& text, std::size_t pos);
    // The word that holds `pos` (a double click selects it), as [first,
    // second).
    static std::pair<std::size_t, std::size_t> WordAt(const TextModel& text, std::size_t pos);
    // The line of the text that holds `pos` with its line break (a triple
    // click selects it).
    static std::pair<std::size_t, std::size_t> LineAt(const TextModel& text, std::size_t pos);

    // The row the caret shows in.
    static std::size_t RowOf(const TextModel& text, Caret caret);
    static Caret RowStart(const TextModel& text, Caret caret);
    static Caret RowEnd(const TextModel& text, Caret caret);
    // How far into its row the caret stands.
    static std::int64_t XOf(const TextModel& text, Caret caret);
    // The place in row `row` nearest to `x`.
    static Caret AtX(const TextModel& text, std::size_t row, std::int64_t x);
    // The place `rows` rows up (negative) or down from the caret, nearest to
    // `x`; going past the first row ends at the start of the text, past the
    // last at its end.
    static Caret RowsAway(const TextModel& text, Caret caret, std::int64_t x, std::ptrdiff_t rows);
};

} // namespace bytrow
