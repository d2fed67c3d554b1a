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

    // Indexes a text as it is written, a piece at a time, in the same pass:
    // BeginPieces, AddPiece for every piece in order (a CR LF may stand
    // across two pieces), EndPieces. The lines are those Build finds in the
    // whole text; the blocks may be cut elsewhere.
    void BeginPieces();
    void AddPiece(std::string_view piece);
    void EndPieces();

    struct Edit;

    // Follows an edit already made in `text`: `removed` bytes at `pos` gave
    // way to `inserted` bytes. Returns what it did to the blocks, which
    // Revert takes back. When memory runs out, it throws with the index as
    // it was.
    Edit Update(const TextBuffer& text, std::size_t pos, std::size_t removed, std::size_t inserted);
    // Bytes appended at the end of the text whose lines are known without
    // reading them: runs of bytes that hold no CR or LF, each followed by a
    // line break of 0, 1 or 2 bytes (CR LF), in the text's order. The new
    // bytes do not begin with an LF after a CR that ends the old text. They
    // go into blocks of their own after the old ones, the last block left
    // as the next call or Update finds it. Returns what it did, as Update
    // does; when memory runs out, it throws with the index as it was.
    struct Run {
        std::size_t bytes = 0;
        std::size_t breakBytes = 0;
    };
    Edit Append(const std::vector<Run>& runs);

    // Takes back the edit Update returned, the text being again as it was
    // before that edit. Needs no memory.
    void Revert(const Edit& edit) noexcept;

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

    // The blocks, for what is kept by block beside the lines (LineWidths):
    // how many, where block b starts and ends, whether it holds a line
    // break, and the block that holds `pos` (the last one at the very end;
    // there is none in an empty text).
    std::size_t Blocks() const { return blocks_.size(); }
    std::size_t BlockStart(std::size_t b) const { return bytesBefore_[b]; }
    std::size_t BlockEnd(std::size_t b) const { return bytesBefore_[b + 1]; }
    bool BlockBreaks(std::size_t b) const { return blocks_[b].breaks > 0; }
    std::size_t BlockAt(std::size_t pos) const;

    // The memory the index holds.
    std::size_t HeldBytes() const;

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

public:
    // The blocks from `first` on: `added` of them took the place of
    // `removed`.
    struct Edit {
        std::size_t first = 0;
        std::size_t added = 0;
        std::vector<Block> removed;
    };

private:
    // Puts `with` in place of blocks [first, first + count) and adds up the
    // totals again, in the room the vectors have.
    void Splice(std::size_t first, std::size_t count, const std::vector<Block>& with) noexcept;

    static Block Scan(std::string_view bytes);
    // Cuts [start, end) of the text into blocks.
    static void Cut(const TextBuffer& text, std::size_t start, std::size_t end, std::vector<Block>& blocks,
        const Step& step);
    void Totals(std::size_t from) noexcept;

    std::vector<Block> blocks_;
    // Running totals: bytes and breaks before each block, and one entry more
    // for the whole text.
    std::vector<std::size_t> bytesBefore_{0};
    std::vector<std::size_t> breaksBefore_{0};

    // The block the pieces are adding to, and whether its last byte is a CR
    // whose LF may come first in the next piece.
    Block open_;
    bool openCr_ = false;
};

} // namespace bytrow
