#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "textmodel/Advances.h"
#include "textmodel/LineIndex.h"
#include "textmodel/WrappedLines.h"

namespace bytrow {

class TextBuffer;

// How the lines of a text show as rows in a memo of a given width: a line
// too wide for the memo shows as several rows. Only the lines that wrap are
// kept, each with where its later rows start; every other line is one row.
//
// Wrapping: a row ends once the next byte would reach the width. It ends
// after the last blank (space or tab) in it that a non-blank follows, the
// byte that does not fit counted (a word that starts there goes down whole,
// the blanks before it stay); with no such place, before the byte that does
// not fit (a byte wider than the whole row stands alone). So blanks that run past the width go on in the next
// row, and a word wider than the memo breaks where it must. A row is laid
// out from its own start: its tabs stop at multiples of the tab width from
// there, and what follows a row start does not depend on anything before it.
//
// The layout is worked out lazily: from the first line on, a slice at a time
// (Advance), and again only for the lines an edit touched (Edited). Lines
// not laid out yet count as one row each. The wrapped lines are kept in
// chunks (WrappedLines), so that neither a layout that grows nor an edit
// moves them all.
class RowLayout {
public:
    // Where the later rows of a line start, from the line's start.
    using Starts = WrappedLines::Starts;

    // Lines as they wrap at `wrapWidth` (64ths of a pixel) with `advances`;
    // a width of 0 wraps nothing. Everything is to be laid out again.
    void Reset(const Advances& advances, std::int64_t wrapWidth) noexcept;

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
    // left half done: the rest of it is one row until it is laid out. When
    // memory runs out it throws, with the rows laid out so far kept.
    bool Advance(const TextBuffer& text, const LineIndex& index, std::size_t bytes);

    // Follows an edit already made in `text` and `index` (which had `oldLines`
    // lines before it): `removed` bytes at `pos` gave way to `inserted`
    // bytes. The lines it touched are wrapped again at once, for about
    // `bytes` bytes, and what is left over waits for Advance; the lines it
    // did not touch keep their rows and move with the lines before them.
    // When memory runs out it throws with the layout as it was.
    void Edited(const TextBuffer& text, const LineIndex& index, std::size_t pos, std::size_t removed,
        std::size_t inserted, std::size_t oldLines, std::size_t bytes);

    // Every row of the text: a row for each line, and more for lines that
    // wrap.
    std::size_t Rows(const LineIndex& index) const { return index.Lines() + wrapped_.ExtraBefore(wrapped_.Size()); }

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

    // The rules of the layout, each checked, for the tests and the fuzz
    // target (it wraps every long line of the text again); throws
    // EBrokenRule naming the first that does not hold:
    // - the wrapped lines are in order, each a line of the text, each before
    //   the first line not laid out whole (the frontier), and the line at
    //   the frontier is the last of them when it is half laid out;
    // - a line laid out whole has at least one later row, a half laid out
    //   one goes on from its last row start;
    // - a line's row starts lie inside it, each after the one before;
    // - the frontier stands where its line starts;
    // - the rows of each line before the frontier, and the rows laid out of
    //   the line at it, are where wrapping it afresh puts them;
    // - the chunks of wrapped lines keep their own rules (WrappedLines).
    void CheckInvariants(const TextBuffer& text, const LineIndex& index) const;

private:
    using Entry = WrappedLines::Entry;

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

    // The lines an edit touched: old lines [firstLine, oldLast] are now
    // lines [firstLine, lastNew], and the entries [first, after) were
    // theirs; the lines after them move by `delta`.
    struct Touched {
        std::size_t firstLine = 0;
        std::size_t lastNew = 0;
        std::ptrdiff_t oldLast = 0;
        std::ptrdiff_t delta = 0;
        std::size_t first = 0;
        std::size_t after = 0;
    };
    Touched Touch(const TextBuffer& text, const LineIndex& index, std::size_t pos, std::size_t inserted,
        std::size_t oldLines) const;

    // The touched lines wrapped again: the entries of those that wrap, and,
    // when the budget ran out in one, where the layout stopped (`stopped`,
    // its entry last in `made` and half done).
    struct Rewrapped {
        std::vector<Entry> made;
        bool stopped = false;
        LineIndex::LinePlace at{0, 0};
    };
    Rewrapped WrapAgain(const TextBuffer& text, const LineIndex& index, const Touched& touched, std::size_t pos,
        std::size_t removed, std::size_t inserted, std::size_t bytes) const;

    Advances advances_;
    std::int64_t wrapWidth_ = 0;
    // Lines of at most this many bytes never wrap.
    std::size_t shortLine_ = 0;

    // Wrapped lines in order, the line at the frontier last when it is half
    // laid out.
    WrappedLines wrapped_;

    // The first line not laid out (whole) yet, and where it starts.
    LineIndex::LinePlace frontier_{0, 0};
};

} // namespace bytrow
