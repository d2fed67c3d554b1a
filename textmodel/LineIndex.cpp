#include "textmodel/LineIndex.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "conversions/LineBreak.h"
#include "textmodel/RoomFor.h"
#include "textmodel/TextBuffer.h"

namespace bytrow {

namespace {

// Bytes of a block as it is cut; an edit makes blocks smaller or larger.
constexpr std::size_t BlockBytes = std::size_t{16} << 10;

// Blocks cut between two steps: a megabyte.
constexpr std::size_t BlocksPerStep = 64;

// Calls `each(offset of the line's start, its length without the break, the
// break's length)` for every line break in `bytes`, which must not start
// with the LF of a CR LF, until `each` returns false. Returns where the line
// after the last break handed over starts.
template <class Each>
std::size_t ForEachBreak(std::string_view bytes, Each each)
{
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* lineStart = begin;
    for (const char* at = begin; at != end; ++at) {
        if (!IsLineBreakByte(*at))
            continue;
        const std::size_t length = LineBreakLength(bytes, static_cast<std::size_t>(at - begin));
        const bool more = each(static_cast<std::size_t>(lineStart - begin), static_cast<std::size_t>(at - lineStart),
            length);
        at += length - 1;
        lineStart = at + 1;
        if (!more)
            break;
    }
    return static_cast<std::size_t>(lineStart - begin);
}

} // namespace

LineIndex::Block LineIndex::Scan(std::string_view bytes)
{
    Block block;
    block.bytes = static_cast<std::uint32_t>(bytes.size());
    const std::size_t last = ForEachBreak(bytes, [&](std::size_t, std::size_t length, std::size_t) {
        const auto run = static_cast<std::uint32_t>(length);
        if (block.breaks++ == 0)
            block.lead = run;
        else
            block.longest = std::max(block.longest, run);
        return true;
    });
    block.trail = static_cast<std::uint32_t>(bytes.size() - last);
    if (block.breaks == 0)
        block.lead = block.bytes;
    return block;
}

void LineIndex::Cut(const TextBuffer& text, std::size_t start, std::size_t end, std::vector<Block>& blocks,
    const Step& step)
{
    std::string scratch;
    std::size_t cut = 0;
    for (std::size_t at = start; at < end;) {
        std::size_t next = std::min(at + BlockBytes, end);
        // The CR's block takes its LF.
        if (next < end && IsCrLf(text.At(next - 1), text.At(next)))
            ++next;
        blocks.push_back(Scan(text.Read(at, next - at, scratch)));
        at = next;
        if (step && ++cut % BlocksPerStep == 0 && at < end)
            step();
    }
}

void LineIndex::Build(const TextBuffer& text, const Step& step)
{
    std::vector<Block> blocks;
    blocks.reserve(text.Size() / BlockBytes + 1);
    Cut(text, 0, text.Size(), blocks, step);
    bytesBefore_.reserve(blocks.size() + 1);
    breaksBefore_.reserve(blocks.size() + 1);
    blocks_.swap(blocks);
    Totals(0);
}

void LineIndex::BeginPieces()
{
    blocks_.clear();
    open_ = Block{};
    openCr_ = false;
}

void LineIndex::AddPiece(std::string_view piece)
{
    Block block = open_;
    const char* at = piece.data();
    const char* const end = at + piece.size();
    // The LF of a CR LF whose CR ended the piece before: in the CR's block,
    // part of its break.
    if (at == end)
        return;
    if (openCr_ && *at == '\n') {
        ++block.bytes;
        ++at;
    }
    openCr_ = false;
    while (at != end) {
        if (block.bytes >= BlockBytes) {
            if (block.breaks == 0)
                block.lead = block.bytes;
            blocks_.push_back(block);
            block = Block{};
        }
        // The rest of the block, to a CR LF's end where it would cut one.
        const char* stop = at + std::min<std::size_t>(BlockBytes - block.bytes, static_cast<std::size_t>(end - at));
        if (stop != end && IsCrLf(stop[-1], *stop))
            ++stop;
        // Places counted from `at`: the line that runs on into the segment
        // started `trail` bytes before it.
        const std::ptrdiff_t size = stop - at;
        std::ptrdiff_t from = -static_cast<std::ptrdiff_t>(block.trail);
        std::uint32_t breaks = block.breaks;
        std::uint32_t longest = block.longest;
        // A line break at `pos`, of two bytes for a CR LF.
        const auto lineBreak = [&](std::ptrdiff_t pos, bool crLf) {
            const auto length = static_cast<std::uint32_t>(pos - from);
            if (breaks++ == 0)
                block.lead = length;
            else
                longest = std::max(longest, length);
            from = pos + 1 + static_cast<std::ptrdiff_t>(crLf);
        };
        // Eight bytes a step: every CR, and every LF but one after a CR,
        // starts a line break; a CR whose LF follows, in the word or first
        // in the next one, ends it a byte later.
        std::ptrdiff_t word = 0;
        std::uint64_t crBefore = 0;
        for (; size - word >= 8; word += 8) {
            const EightBreakBytes found = FindBreakBytes(at + word);
            std::uint64_t starts = found.cr | (found.lf & ~((found.cr << 8) | crBefore));
            crBefore = found.cr >> 56;
            if (starts == 0)
                continue;
            const bool lfNext = size - word > 8 && at[word + 8] == '\n';
            const std::uint64_t crLf = found.cr & ((found.lf >> 8) | (std::uint64_t{lfNext} << 63));
            if (breaks == 0) {
                const int k = std::countr_zero(starts);
                lineBreak(word + (k >> 3), ((crLf >> k) & 1) != 0);
                starts &= starts - 1;
            }
            for (; starts != 0; starts &= starts - 1) {
                ++breaks;
                const int k = std::countr_zero(starts);
                const std::ptrdiff_t pos = word + (k >> 3);
                longest = std::max(longest, static_cast<std::uint32_t>(pos - from));
                from = pos + 1 + static_cast<std::ptrdiff_t>((crLf >> k) & 1);
            }
        }
        for (; word != size; ++word) {
            const char c = at[word];
            if (c == '\r' || (c == '\n' && (word == 0 || at[word - 1] != '\r')))
                lineBreak(word, word + 1 < size && IsCrLf(c, at[word + 1]));
        }
        block.breaks = breaks;
        block.longest = longest;
        block.bytes += static_cast<std::uint32_t>(size);
        block.trail = static_cast<std::uint32_t>(size - from);
        at = stop;
    }
    // A CR at the end may find its LF first in the next piece.
    openCr_ = end[-1] == '\r';
    open_ = block;
}

void LineIndex::EndPieces()
{
    if (open_.bytes > 0) {
        if (open_.breaks == 0)
            open_.lead = open_.bytes;
        blocks_.push_back(open_);
    }
    open_ = Block{};
    openCr_ = false;
    bytesBefore_.reserve(blocks_.size() + 1);
    breaksBefore_.reserve(blocks_.size() + 1);
    Totals(0);
}

void LineIndex::Totals(std::size_t from) noexcept
{
    // In the room the vectors have: resizing them makes no new room.
    bytesBefore_.resize(blocks_.size() + 1);
    breaksBefore_.resize(blocks_.size() + 1);
    for (std::size_t b = from; b < blocks_.size(); ++b) {
        bytesBefore_[b + 1] = bytesBefore_[b] + blocks_[b].bytes;
        breaksBefore_[b + 1] = breaksBefore_[b] + blocks_[b].breaks;
    }
}

std::size_t LineIndex::BlockAt(std::size_t pos) const
{
    // The last block that starts at or before `pos`: at the very end, the
    // last block.
    const auto after = std::upper_bound(bytesBefore_.begin(), bytesBefore_.end() - 1, pos);
    return static_cast<std::size_t>(after - bytesBefore_.begin()) - 1;
}

std::size_t LineIndex::HeldBytes() const
{
    return blocks_.capacity() * sizeof(Block)
        + (bytesBefore_.capacity() + breaksBefore_.capacity()) * sizeof(std::size_t);
}

LineIndex::Edit LineIndex::Update(const TextBuffer& text, std::size_t pos, std::size_t removed, std::size_t inserted)
{
    const std::size_t size = text.Size();
    // The blocks the edit touched, up to the one that holds the byte after
    // it; and the block before, when the edit is at its end, where a CR
    // there may meet an LF from the edit.
    std::size_t first = 0;
    std::size_t through = 0; // one past the last block touched
    std::size_t start = 0;
    std::size_t end = size;
    if (!blocks_.empty()) {
        first = BlockAt(pos);
        through = BlockAt(std::min(pos + removed, bytesBefore_.back())) + 1;
        if (first > 0 && pos == bytesBefore_[first])
            --first;
        start = bytesBefore_[first];
        end = bytesBefore_[through] + inserted - removed;
        // A CR at the end now meets the LF that starts the next block.
        while (end < size && IsCrLf(text.At(end - 1), text.At(end)))
            end += blocks_[through++].bytes;
    }
    // Whatever needs memory comes first, the index unchanged meanwhile.
    std::vector<Block> cut;
    Cut(text, start, end, cut, {});
    Edit edit{first, cut.size(),
        std::vector<Block>(blocks_.begin() + static_cast<std::ptrdiff_t>(first),
            blocks_.begin() + static_cast<std::ptrdiff_t>(through))};
    const std::size_t blocks = blocks_.size() - edit.removed.size() + cut.size();
    RoomFor(blocks_, blocks);
    RoomFor(bytesBefore_, blocks + 1);
    RoomFor(breaksBefore_, blocks + 1);
    Splice(first, edit.removed.size(), cut);
    return edit;
}

LineIndex::Edit LineIndex::Append(const std::vector<Run>& runs)
{
    // The blocks made as Scan would make them of the same bytes, cut where
    // a block reaches BlockBytes, never inside a line break.
    std::vector<Block> made;
    Block block;
    bool open = false;
    const auto close = [&] {
        if (block.breaks == 0)
            block.lead = block.bytes;
        made.push_back(block);
        block = Block{};
        open = false;
    };
    for (const Run& run : runs) {
        for (std::size_t left = run.bytes; left > 0;) {
            if (block.bytes >= BlockBytes)
                close();
            const auto piece = static_cast<std::uint32_t>(std::min(left, BlockBytes - block.bytes));
            block.bytes += piece;
            block.trail += piece;
            left -= piece;
            open = true;
        }
        if (run.breakBytes == 0)
            continue;
        if (block.bytes >= BlockBytes)
            close();
        if (block.breaks++ == 0)
            block.lead = block.trail;
        else
            block.longest = std::max(block.longest, block.trail);
        block.trail = 0;
        block.bytes += static_cast<std::uint32_t>(run.breakBytes);
        open = true;
    }
    if (open)
        close();
    Edit edit{blocks_.size(), made.size(), {}};
    const std::size_t blocks = blocks_.size() + made.size();
    RoomFor(blocks_, blocks);
    RoomFor(bytesBefore_, blocks + 1);
    RoomFor(breaksBefore_, blocks + 1);
    Splice(edit.first, 0, made);
    return edit;
}

void LineIndex::Revert(const Edit& edit) noexcept
{
    // The blocks were this many before: the vectors have the room.
    Splice(edit.first, edit.added, edit.removed);
}

void LineIndex::Splice(std::size_t first, std::size_t count, const std::vector<Block>& with) noexcept
{
    const auto at = blocks_.begin() + static_cast<std::ptrdiff_t>(first);
    const std::size_t common = std::min(count, with.size());
    std::copy(with.begin(), with.begin() + static_cast<std::ptrdiff_t>(common), at);
    if (count > common)
        blocks_.erase(at + static_cast<std::ptrdiff_t>(common), at + static_cast<std::ptrdiff_t>(count));
    else
        blocks_.insert(at + static_cast<std::ptrdiff_t>(common), with.begin() + static_cast<std::ptrdiff_t>(common),
            with.end());
    Totals(first);
}

std::size_t LineIndex::LineStart(std::size_t line, const TextBuffer& text) const
{
    if (line == 0)
        return 0;
    line = std::min(line, Breaks());
    // The block that holds break number `line` (counted from 1).
    const auto after = std::upper_bound(breaksBefore_.begin(), breaksBefore_.end() - 1, line - 1);
    const auto b = static_cast<std::size_t>(after - breaksBefore_.begin()) - 1;
    std::size_t wanted = line - breaksBefore_[b];
    std::string scratch;
    const std::string_view bytes = text.Read(bytesBefore_[b], blocks_[b].bytes, scratch);
    std::size_t start = 0;
    ForEachBreak(bytes, [&](std::size_t lineStart, std::size_t length, std::size_t breakLength) {
        if (--wanted > 0)
            return true;
        start = lineStart + length + breakLength;
        return false;
    });
    return bytesBefore_[b] + start;
}

std::size_t LineIndex::LineEnd(std::size_t line, const TextBuffer& text) const
{
    if (line >= Breaks())
        return text.Size();
    const std::size_t next = LineStart(line + 1, text);
    // Less the line break that ends it: CR LF, or a lone CR or LF.
    return text.CharacterBefore(next);
}

std::size_t LineIndex::LineOf(std::size_t pos, const TextBuffer& text) const
{
    if (blocks_.empty())
        return 0;
    pos = std::min(pos, bytesBefore_.back());
    const std::size_t b = BlockAt(pos);
    std::string scratch;
    const std::string_view bytes = text.Read(bytesBefore_[b], pos - bytesBefore_[b], scratch);
    std::size_t line = breaksBefore_[b];
    ForEachBreak(bytes, [&](std::size_t, std::size_t, std::size_t) {
        ++line;
        return true;
    });
    // A CR at the very end whose LF comes at `pos` has not ended its line yet.
    if (!bytes.empty() && pos < text.Size() && IsCrLf(bytes.back(), text.At(pos)))
        --line;
    return line;
}

LineIndex::LinePlace LineIndex::NextLineLongerThan(LinePlace from, std::size_t bytes, const TextBuffer& text) const
{
    const LinePlace none{Lines(), text.Size()};
    if (from.line >= Lines() || blocks_.empty())
        return none;
    LinePlace line = from;
    std::size_t b = BlockAt(from.start);
    std::string scratch;
    // `run` bytes of the line `line` stand before what is read next.
    std::size_t run = 0;
    // Reads the lines of block b from `offset` on; true once `line` is found
    // longer.
    const auto readBlock = [&](std::size_t offset) {
        const std::size_t blockStart = bytesBefore_[b];
        const std::string_view block = text.Read(blockStart + offset, blocks_[b].bytes - offset, scratch);
        bool found = false;
        const std::size_t last = ForEachBreak(block,
            [&](std::size_t start, std::size_t length, std::size_t breakLength) {
                if (run + length > bytes) {
                    found = true;
                    return false;
                }
                run = 0;
                ++line.line;
                line.start = blockStart + offset + start + length + breakLength;
                return true;
            });
        if (found)
            return true;
        run += block.size() - last;
        return run > bytes;
    };
    if (readBlock(from.start - bytesBefore_[b]))
        return line;
    for (++b; b < blocks_.size(); ++b) {
        const Block& block = blocks_[b];
        if (block.breaks == 0) {
            run += block.bytes;
            if (run > bytes)
                return line;
            continue;
        }
        if (run + block.lead > bytes || block.longest > bytes || block.trail > bytes) {
            if (readBlock(0))
                return line;
            continue;
        }
        run = block.trail;
        line.line += block.breaks;
        line.start = bytesBefore_[b + 1] - block.trail;
    }
    return none;
}

} // namespace bytrow
