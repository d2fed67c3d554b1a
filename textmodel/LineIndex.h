#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "conversions/Step.h"

namespace bytrow {

class TextBuffer;

// Where the lines of a text start, without an entry for every line: the text
// is cut into blocks of about 16 KB, each knowing how many line breaks it
// holds and how long its lines are, with running totals over the blocks.
// Finding line j or the line of a place is a search over the blocks and a
// scan of one block; an edit counts again only the blocks it touched.
//
// The lines are the text's own: CR LF, a lone CR and a lone LF each end one
// (see LineBreak.h), and the last line is whatever follows the last break,
// so a text of n breaks has n + 1 lines, the last one maybe empty. A block
// never ends between the CR and the LF of a CR LF: the block that holds the
// CR holds the LF.
class LineIndex {
public:
    // Indexes the whole text, a megabyte at a time with `step` between. When
    // the step throws, the index stays as it was.
    void Build(const TextBuffer& text, const Step& step = {});

    // Follows an edit already made in `text`: `removed` bytes at `pos` gave
    // way to `inserted` bytes.
    void Update(const TextBuffer& text, std::size_t pos, std::size_t removed, std::size_t inserted);

    std::size_t Breaks() const { return breaksBefore_.back(); }
    std::size_t Lines() const { return Breaks() + 1; }

    // Where line `line` starts (0 to Breaks()).
    std::size_t LineStart(std::size_t line, const TextBuffer& text) const;
    // Where it ends, before its line break.
    std::size_t LineEnd(std::size_t line, const TextBuffer& text) const;
    // The line that holds `pos`; a place between a CR and its LF belongs to
    // the line the break ends.
    std::size_t LineOf(std::size_t pos, const TextBuffer& text) const;

    // A line and where it starts.
    struct LinePlace {
        std::size_t line;
        std::size_t start;
    };

    // The first line from `from` on that holds more than `bytes` bytes (its
    // line break not counted), or {Lines(), text size} when there is none.
    // Blocks whose lines are all shorter are passed over without reading
    // them.
    LinePlace NextLineLongerThan(LinePlace from, std::size_t bytes, const TextBuffer& text) const;

private:
    struct Block {
        std::uint32_t bytes = 0;
        std::uint32_t breaks = 0;
        // Bytes before the first line break (all of them without one), the
        // longest line between two breaks, and bytes after the last break.
        std::uint32_t lead = 0;
        std::uint32_t longest = 0;
        std::uint32_t trail = 0;
    };

    static Block Scan(std::string_view bytes);
    // Cuts [start, end) of the text into blocks.
    static void Cut(const TextBuffer& text, std::size_t start, std::size_t end, std::vector<Block>& blocks,
        const Step& step);
    void Totals(std::size_t from);
    std::size_t BlockAt(std::size_t pos) const;

    std::vector<Block> blocks_;
    // Running totals: bytes and breaks before each block, and one entry more
    // for the whole text.
    std::vector<std::size_t> bytesBefore_{0};
    std::vector<std::size_t> breaksBefore_{0};
};

} // namespace bytrow
