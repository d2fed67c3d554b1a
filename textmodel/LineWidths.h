#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "textmodel/Advances.h"
#include "textmodel/PenRun.h"

namespace bytrow {

class LineIndex;
class TextBuffer;

// How wide the lines of a text are, each shown whole in one row (a memo
// that wraps nothing), kept by the blocks of the line index: for each block,
// what its bytes before the first line break and after the last one do to
// the pen (PenRun), and the widest line that starts and ends inside it. From
// those, where each block starts on the pen's way along its line follows,
// worked out again from the first block an edit touched on only when asked.
//
// What it costs, for a line of n bytes in a text of N:
// - the place of a byte in its line (XOf) and the byte nearest a place
//   (PlaceAt): a search over the blocks and a walk of part of one block,
//   16 KB at the most;
// - the widest line (Widest): exact, a pass over the blocks' own widest
//   lines (N / 16 KB of them) the first time after an edit, then kept. A
//   tree of maxima would cost less per question, but more per edit, and
//   the pass is cheap: after a key at the top of 1.3 million rows (107 MB,
//   6,600 blocks) it took about 35 µs, after one at the end of a line of
//   20 MB about 5 µs (textmodel_bench);
// - an edit: the blocks it touched are measured again (what the line index
//   reads anyway), and the places of the blocks after it are worked out
//   again when next asked, a step per block.
//
// The blocks are measured from the first on: all of them at once by a
// whole text, a few at a time by Advance, and an edit measures the blocks
// it touched when they lie before the blocks not measured yet. A question
// about a line that reaches past the measured blocks walks its bytes: right,
// but as slow as a walk.
class LineWidths {
public:
    // Nothing is measured, and nothing will be until Reset: the memo wraps
    // its lines.
    LineWidths() = default;

    // Measures with `advances` from now on: every block is to be measured
    // again. Needs no memory.
    void Reset(const Advances& advances) noexcept;
    // Nothing is measured: the memo wraps its lines.
    void Stop() noexcept;

    bool On() const { return on_; }
    const Advances& Widths() const { return advances_; }

    // Every block of the index is measured.
    bool Done(const LineIndex& index) const;
    // Where the measured blocks end.
    std::size_t MeasuredTo(const LineIndex& index) const;
    // Measures blocks for about `bytes` bytes more; true when all are.
    bool Advance(const TextBuffer& text, const LineIndex& index, std::size_t bytes);

    // What the widths keep of a block of the index.
    struct Block {
        // The bytes before the first line break (all of them without one),
        // and after the last one.
        PenRun lead;
        PenRun trail;
        // The widest line between two line breaks.
        std::int64_t inner = 0;
        bool breaks = false;
        bool operator==(const Block&) const = default;
    };

    // What Edited did, for Revert: the measured blocks from `first` on,
    // `added` of them, took the place of `removed`.
    struct Edit {
        std::size_t first = 0;
        std::size_t added = 0;
        std::vector<Block> removed;
    };

    // Follows the line index's edit: its blocks from `first` on, `added` of
    // them, took the place of `removed` blocks. When memory runs out it
    // throws with the widths as they were.
    Edit Edited(const TextBuffer& text, const LineIndex& index, std::size_t first, std::size_t removed,
        std::size_t added);
    // Takes back what Edited did, the text and the index being as before.
    void Revert(const Edit& edit) noexcept;

    // Where the pen stands at `pos` in the line that starts at `lineStart`
    // (pos at most the line's end), in 64ths of a pixel.
    std::int64_t XOf(const TextBuffer& text, const LineIndex& index, std::size_t lineStart, std::size_t pos) const;
    // The place of the line [lineStart, lineEnd) nearest to `x`: before a
    // byte when x is nearer its left edge than its right one.
    std::size_t PlaceAt(const TextBuffer& text, const LineIndex& index, std::size_t lineStart, std::size_t lineEnd,
        std::int64_t x) const;
    // The widest line among those the measured blocks hold whole: the widest
    // of all once Done.
    std::int64_t Widest(const LineIndex& index) const;

    // The memory it holds.
    std::size_t HeldBytes() const;

    // Throws EBrokenRule naming the rule broken, when the measured
    // blocks are not what measuring them again gives, or the places of the
    // blocks kept are not where the blocks before put them.
    void CheckInvariants(const TextBuffer& text, const LineIndex& index) const;

private:
    Block Measure(const TextBuffer& text, const LineIndex& index, std::size_t b) const;
    // Where block b starts on its line: works out the places from the first
    // not known yet up to b (at most the measured blocks).
    std::int64_t XBefore(std::size_t b) const;
    // Walks [from, to) from the pen's place `x`.
    std::int64_t Walk(const TextBuffer& text, std::size_t from, std::size_t to, std::int64_t x) const;

    bool on_ = false;
    Advances advances_;
    // The measured blocks: the index's first blocks_.size().
    std::vector<Block> blocks_;
    // Where each measured block starts on its line, and where the text after
    // them does: one entry more than blocks_, the first xKnown_ known.
    mutable std::vector<std::int64_t> xBefore_{0};
    mutable std::size_t xKnown_ = 1;
    mutable std::int64_t widest_ = 0;
    mutable bool widestKnown_ = true;
};

} // namespace bytrow
