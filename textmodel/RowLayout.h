#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "textmodel/Advances.h"
#include "textmodel/LineIndex.h"

namespace bytrow {

class TextBuffer;

// How the lines of a text show as rows in a memo of a given width: a line
// too wide for the memo shows as several rows. Only the lines that wrap are
// kept, each with where its later rows start; every other line is one row.
//
// Wrapping: a row ends once the next byte would reach the width. It ends
// after the last blank (space or tab) in it that a non-blank follows; with no
// such place, before the byte that does not fit (a byte wider than the whole
// row stands alone). So blanks that run past the width go on in the next
// row, and a word wider than the memo breaks where it must. A row is laid
// out from its own start: its tabs stop at multiples of the tab width from
// there, and what follows a row start does not depend on anything before it.
//
// The layout is worked out lazily: from the first line on, a slice at a time
// (Advance), and again only for the lines an edit touched (Edited). Lines
// not laid out yet count as one row each.
class RowLayout {
public:
    // Where the later rows of a line start, from the line's start.
    using Starts = std::vector<std::size_t>;

    // Lines as they wrap at `wrapWidth` (64ths of a pixel) with `advances`;
    // a width of 0 wraps nothing. Everything is to be laid out again.
    void Reset(const Advances& advances, std::int64_t wrapWidth);

    bool Wraps() const { return wrapWidth_ > 0; }
    const Advances& Widths() const { return advances_; }
    std::int64_t WrapWidth() const { return wrapWidth_; }

    // Where the rows laid out end: the start of the first line not laid out
    // whole yet, or how far into it its rows are known.
    std::size_t LaidOutTo() const;

    // The most bytes a row can hold.
    std::size_t MostBytesPerRow() const;

    // Whether every line of the text has been laid out.
    bool Done(const LineIndex& index) const { return !Wraps() || frontier_.line >= index.Lines(); }

    // Lays out lines for about `bytes` bytes more, and tells whether the
    // layout is done. A long line is laid out a row at a time, and may be
    // left half done: the rest of it is one row until it is laid out.
    bool Advance(const TextBuffer& text, const LineIndex& index, std::size_t bytes);

    // Follows an edit already made in `text` and `index` (which had `oldLines`
    // lines before it): `removed` bytes at `pos` gave way to `inserted`
    // bytes. The lines it touched are laid out again at once, for about
    // `bytes` bytes; what is left over waits for Advance.
    void Edited(const TextBuffer& text, const LineIndex& index, std::size_t pos, std::size_t removed,
        std::size_t inserted, std::size_t oldLines, std::size_t bytes);

    // Every row of the text: a row for each line, and more for lines that
    // wrap.
    std::size_t Rows(const LineIndex& index) const { return index.Lines() + Extra(wrapped_.size()); }

    // The first row of `line`.
    std::size_t FirstRow(std::size_t line) const;

    // The line row `row` shows, and which of its rows it is.
    std::pair<std::size_t, std::size_t> LineOfRow(std::size_t row) const;

    // Where the later rows of `line` start, or nullptr for a line that shows
    // as one row.
    const Starts* StartsOf(std::size_t line) const;

    // The first line after `line` that shows as more than one row (or may,
    // being laid out), or SIZE_MAX.
    std::size_t NextWrappedAfter(std::size_t line) const;

private:
    struct WrappedLine {
        std::size_t line = 0;
        Starts starts;
        // False for the line at the frontier while it is laid out, which goes
        // on from the row starting at `resume`.
        bool whole = false;
        std::size_t resume = 0;
    };

    // Extra rows of the first `entries` wrapped lines.
    std::size_t Extra(std::size_t entries) const;
    // The running totals from entry `from` on are to be added up again.
    void Invalidate(std::size_t from) const { extraValid_ = std::min(extraValid_, from); }
    // The first entry of a line at or after `line`.
    std::size_t EntryFrom(std::size_t line) const;

    // How a line's layout ended: done (with the line's length), or stopped
    // for the budget at a row start.
    struct Wrapped {
        bool done = false;
        std::size_t end = 0;
    };
    // Lays out the line at `start` from its row start `from` on, adding the
    // row starts it finds to `starts`, for about `bytes` bytes (taken off
    // `bytes`). `converged` is asked at each new row start; true means it
    // has put the rest of the rows in, and ends the work.
    template <class Converged>
    Wrapped Wrap(const TextBuffer& text, std::size_t start, std::size_t from, std::size_t& bytes, Starts& starts,
        Converged converged) const;

    Advances advances_;
    std::int64_t wrapWidth_ = 0;
    // Lines of at most this many bytes never wrap.
    std::size_t shortLine_ = 0;

    // Wrapped lines in order, the line at the frontier last when it is half
    // laid out.
    std::vector<WrappedLine> wrapped_;
    // Extra rows before each entry, valid for the first extraValid_ + 1.
    mutable std::vector<std::size_t> extraBefore_{0};
    mutable std::size_t extraValid_ = 0;

    // The first line not laid out (whole) yet, and where it starts.
    LineIndex::LinePlace frontier_{0, 0};
};

} // namespace bytrow
