#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "conversions/LineList.h"

namespace bytrow {

// How a memo's text splits into the lines the memo displays, worked out
// without the memo: the lines of the text, and the pieces of the lines that
// wrap.
//
// A line of the text ends at CR LF, at a lone CR and at a lone LF, as the
// memo shows each of them as a line break; an empty last line is not
// counted, so an empty text has no line and a text ending with a line break
// has no extra line. A line that wraps shows as several displayed lines, one
// per piece. Where the pieces start only the memo can tell: the map asks a
// piece finder for that, and only for the lines that can reach the wrap
// width at all.
class DisplayLineMap {
public:
    // A displayed line is read up to this many bytes.
    static constexpr std::size_t LineLimit = 4096;

    // Where a displayed line starts and ends in the text (without its line
    // break), as [first, second).
    using Range = std::pair<std::size_t, std::size_t>;

    // Upper bounds of the width each byte value takes on screen.
    using ByteWidths = std::array<unsigned, 256>;

    // Gives where the later pieces of line `docLine` of the text, at
    // [start, end), start: offsets from `start`, one per piece after the
    // first. Offsets that do not grow strictly and stay inside the line are
    // not trusted: the pieces end at the first such offset.
    using PieceFinder = std::function<std::vector<std::uint32_t>(std::size_t docLine, std::size_t start,
        std::size_t end)>;

    // Maps `text` with every line shown whole, as a memo that does not wrap
    // shows it. The map keeps a view of the text, which must stay where it
    // is, unchanged, as long as the map is used.
    void Build(std::string_view text);

    // Maps `text` as a memo that wraps at `wrapWidth` shows it. A line whose
    // bytes' widths add up to less than `wrapWidth` cannot wrap; each other
    // line is handed to `findPieces`, unless a line of the same bytes was
    // measured before (see ForgetPieces).
    void Build(std::string_view text, const ByteWidths& widths, std::size_t wrapWidth, const PieceFinder& findPieces);

    // Whether a line of `text` can reach `wrapWidth`, by the rule Build
    // uses: the widths of its bytes add up to `wrapWidth` or more. When none
    // can, a memo wrapping at that width shows every line whole.
    static bool AnyLineCanWrap(std::string_view text, const ByteWidths& widths, std::size_t wrapWidth);

    // Forgets the pieces measured so far, as they change with the width and
    // the font. Without this the map measures a line again only when its
    // bytes are new, as it keeps what it measured for the lines of the text
    // it last mapped.
    void ForgetPieces();

    // The text mapped, and its number of displayed lines.
    std::string_view Text() const { return text_; }
    std::size_t Count() const { return displayCount_; }

    // Displayed line j; {0, 0} for a line past the end.
    Range LineRange(std::size_t j) const;

    // Displayed line j without its line break, cut to its first LineLimit
    // bytes. A line past the end reads as empty.
    std::string_view Line(std::size_t j) const;

    // Displayed lines first to first + count - 1 (as Line gives them) into
    // `lines`, whose strings are reused.
    void ReadLines(std::size_t first, std::size_t count, LineList& lines) const;

private:
    // A line of the text that shows in more than one piece.
    struct WrappedLine {
        std::size_t docLine;      // its number among the lines of the text
        std::size_t firstDisplay; // the displayed line of its first piece
        std::size_t pieces;       // how many pieces it shows as
        std::size_t firstStart;   // where its later pieces start, in starts_
    };

    // Where the later pieces of a line start, relative to the line, by the
    // line's bytes; empty for a line that does not wrap.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using PieceCache = std::unordered_map<std::string, std::vector<std::uint32_t>, TextHash, std::equal_to<>>;

    void Map(std::string_view text, const ByteWidths* widths, std::size_t wrapWidth, const PieceFinder* findPieces);
    void MapWrappedLine(std::size_t docLine, std::size_t start, std::size_t end, const PieceFinder& findPieces,
        PieceCache& measured);
    // How many more displayed lines than lines of the text the wrapped lines
    // mapped so far make.
    std::size_t WrappedExtra() const;
    Range DocLineRange(std::size_t docLine) const;

    std::string_view text_;
    // Where each line of the text starts, and after the last line where the
    // text ends. The memo keeps its text below 2 GB, so 32 bits hold a place.
    std::vector<std::uint32_t> lineStarts_;
    std::size_t displayCount_ = 0;
    std::vector<WrappedLine> wrapped_;
    std::vector<std::size_t> starts_;
    PieceCache pieceCache_;
};

} // namespace bytrow
