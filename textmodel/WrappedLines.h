#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bytrow {

// The lines of a text that show as more than one row, in line order, each
// with where its later rows start. They are kept in chunks of at most
// ChunkLines lines, each chunk with room for that many made once: a line
// added at the end, or an edit in the middle, moves the lines of a chunk or
// two and never all of them, and nothing is moved when the last chunk
// fills up. Each chunk knows the rows its lines add and counts its lines'
// numbers from a base of its own, so an edit that adds or takes away lines
// moves each later chunk's base, not each later line.
//
// Places are entry numbers from 0, the first wrapped line's; the counts
// before each chunk are worked out again from the first chunk that changed
// only when asked.
class WrappedLines {
public:
    using Starts = std::vector<std::size_t>;

    // Lines a chunk holds at the most.
    static constexpr std::size_t ChunkLines = 256;

    // A wrapped line: its number, where its later rows start (from the
    // line's start), and, for the line the layout stopped in (not whole),
    // where it goes on.
    struct Entry {
        std::size_t line = 0;
        Starts starts;
        bool whole = false;
        std::size_t resume = 0;
    };

    std::size_t Size() const;
    bool Empty() const { return chunks_.empty(); }

    std::size_t LineOf(std::size_t e) const;
    const Starts& StartsOf(std::size_t e) const;
    bool Whole(std::size_t e) const;
    std::size_t Resume(std::size_t e) const;

    // The first entry whose line is `line` or after it (Size() for none).
    std::size_t EntryFrom(std::size_t line) const;
    // The rows the first `e` entries add to their lines.
    std::size_t ExtraBefore(std::size_t e) const;
    // How many entries start at or before row `row`: the last of them is the
    // wrapped line that shows the row or the last one before it.
    std::size_t EntriesThroughRow(std::size_t row) const;

    // A line after every other, and the last line's later rows and state.
    // Each throws with nothing changed when memory runs out.
    void PushBack(Entry entry);
    void PopBack() noexcept;
    void AddStarts(const Starts& more, bool whole, std::size_t resume);

    // Entries [first, after) give way to `made` (in line order, between the
    // lines before and after them), and the lines of the entries after them
    // move by `delta`. Throws with nothing changed when memory runs out.
    void Replace(std::size_t first, std::size_t after, std::vector<Entry> made, std::ptrdiff_t delta);
    void Clear() noexcept;

    // Throws EBrokenRule naming the rule of the chunks that does not
    // hold: sizes, bases, the rows added, the counts before each chunk, and
    // lines in strict order.
    void CheckInvariants() const;

private:
    // An entry as a chunk keeps it: its line from the chunk's base, and the
    // rows the entries before it in the chunk add.
    struct Kept {
        std::size_t line = 0;
        std::size_t extraBefore = 0;
        Starts starts;
        bool whole = false;
        std::size_t resume = 0;
    };
    struct Chunk {
        std::vector<Kept> entries;
        std::size_t base = 0;
        std::size_t extra = 0;
        // Entries and rows added before the chunk: valid for the first
        // known_ chunks, and worked out when asked.
        mutable std::size_t entriesBefore = 0;
        mutable std::size_t extraBefore = 0;
    };
    struct Place {
        std::size_t chunk;
        std::size_t at;
    };

    static Chunk MakeChunk();
    // The counts before every chunk through `chunk`.
    void Know(std::size_t chunk) const;
    Place Locate(std::size_t e) const;
    const Kept& At(std::size_t e) const;

    std::vector<Chunk> chunks_;
    mutable std::size_t known_ = 0;
};

} // namespace bytrow
