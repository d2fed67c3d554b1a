/*
 * Answers how far along its line a byte stands, which byte lies nearest a place and how wide the
 * widest line is, from a short summary of each index block instead of its bytes. Measure reads one
 * block; Advance appends blocks in order and Edited swaps those an edit touched, so blocks_ stays
 * a prefix of the index's blocks. XBefore chains the summaries into the pen's place at each block
 * start. Changes only lower xKnown_ and clear widestKnown_, and the next question works out the
 * rest. Edited expects the text and the index to have changed already.
 */
#include "textmodel/LineWidths.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "conversions/LineBreak.h"
#include "textmodel/EBrokenRule.h"
#include "textmodel/LineIndex.h"
#include "textmodel/PenWalk.h"
#include "textmodel/RoomFor.h"
#include "textmodel/TextBuffer.h"

namespace bytrow {

void LineWidths::Reset(const Advances& advances) noexcept
{
    on_ = true;
    advances_ = advances;
    blocks_.clear();
    // xBefore_ always holds its first entry: no new room is made.
    xBefore_.resize(1);
    // The entry left is the 0 where the first block starts, so it counts as known.
    xKnown_ = 1;
    widest_ = 0;
    widestKnown_ = true;
}

void LineWidths::Stop() noexcept
{
    Reset(Advances());
    // Reset switches measuring on, so this has to come after it.
    on_ = false;
}

bool LineWidths::Done(const LineIndex& index) const
{
    // Also true while nothing is measured at all, so Advance then returns at once.
    return !on_ || blocks_.size() >= index.Blocks();
}

std::size_t LineWidths::MeasuredTo(const LineIndex& index) const
{
    if (Done(index))
        return index.Blocks() == 0 ? 0 : index.BlockEnd(index.Blocks() - 1);
    return index.BlockStart(blocks_.size());
}

// With letters 10 wide, "abc", tab, "de", LF, "fgh", LF, "ij" gives lead {true, 30, 20}, inner 30
// and trail {false, 20, 0}.
LineWidths::Block LineWidths::Measure(const TextBuffer& text, const LineIndex& index, std::size_t b) const
{
    std::string scratch;
    const std::size_t start = index.BlockStart(b);
    const std::string_view bytes = text.Read(start, index.BlockEnd(b) - start, scratch);
    // One pass over the block: the pen's way along the line being read goes
    // into `x` (the run's lead until its first tab, then its tail, see
    // PenRun); a tab and a line break are the only bytes that do more.
    std::array<std::int64_t, 256> widths{};
    for (unsigned c = 0; c < 256; ++c)
        widths[c] = IsLineBreakByte(static_cast<char>(c)) || c == '\t'
            ? -1
            : advances_.Width(0, static_cast<unsigned char>(c));
    const std::int64_t stop = advances_.TabStop();
    Block block;
    bool tab = false;
    std::int64_t lead = 0;
    std::int64_t x = 0;
    const auto run = [&] { return tab ? PenRun{true, lead, x} : PenRun{false, x, 0}; };
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = at + bytes.size();
    while (at != end) {
        // Ordinary bytes two at a time, into two sums, until a tab or a line
        // break: most of any text.
        std::int64_t odd = 0;
        std::int64_t even = 0;
        for (; end - at >= 2; at += 2) {
            const std::int64_t first = widths[at[0]];
            const std::int64_t second = widths[at[1]];
            // The OR is negative when either width is, so one test covers both bytes. The pair is
            // left unread for the code below.
            if ((first | second) < 0)
                break;
            odd += first;
            even += second;
        }
        x += odd + even;
        if (at == end)
            break;
        // This may be an ordinary byte: the odd last one, or the first of a pair whose second byte
        // stopped the loop.
        const unsigned char byte = *at++;
        if (widths[byte] >= 0) {
            x += widths[byte];
        } else if (byte == '\t') {
            if (tab) {
                // A pen already on a stop goes on to the next: with stops 80 apart, 100 gives 160
                // and 160 gives 240.
                x = (x / stop + 1) * stop;
            } else {
                tab = true;
                // Where this tab leads depends on where the block starts on its line, unknown
                // here, so the way to it is kept apart and x counts from its stop.
                lead = x;
                x = 0;
            }
        } else {
            // The first break may end a line begun in an earlier block, so its run is kept; later
            // lines start at 0 and their width is final. The LF of a CR LF comes here with an
            // empty run, which changes nothing.
            if (!block.breaks)
                block.lead = run();
            else
                block.inner = std::max(block.inner, run().From(0, advances_));
            block.breaks = true;
            tab = false;
            lead = 0;
            x = 0;
        }
    }
    block.trail = run();
    if (!block.breaks)
        block.lead = block.trail;
    return block;
}

// Blocks are measured whole, so the last may overrun the budget: 20000 bytes over blocks of 16384
// measure two.
bool LineWidths::Advance(const TextBuffer& text, const LineIndex& index, std::size_t bytes)
{
    while (!Done(index)) {
        const std::size_t b = blocks_.size();
        const std::size_t size = index.BlockEnd(b) - index.BlockStart(b);
        if (bytes == 0)
            return false;
        const Block block = Measure(text, index, b);
        // Room in both vectors comes first, so that neither push can throw and leave them out of
        // step.
        RoomFor(blocks_, b + 1);
        RoomFor(xBefore_, b + 2);
        blocks_.push_back(block);
        // A placeholder: xKnown_ stays, so XBefore fills it in before it is read.
        xBefore_.push_back(0);
        widestKnown_ = false;
        bytes -= std::min(bytes, size);
    }
    return true;
}

LineWidths::Edit LineWidths::Edited(const TextBuffer& text, const LineIndex& index, std::size_t first,
    std::size_t removed, std::size_t added)
{
    // The index already counts the new blocks. With 5 measured and 2 replaced by 3, it has 6: 5 +
    // 3 == 6 + 2, so the old text was fully measured.
    const std::size_t measured = blocks_.size();
    // A text measured to its end stays so: what an edit adds at the end is
    // measured at once too.
    const bool done = measured + added == index.Blocks() + removed;
    if (!on_ || (first >= measured && !done))
        return {first, 0, {}};
    // Blocks past the measured ones are measured in their turn: an edit
    // that reaches past them leaves its own blocks for then too.
    const bool within = first + removed <= measured;
    // With 10 measured and 4 replaced from block 8 on, 2 are dropped, none is made and 8 stay
    // measured.
    const std::size_t gone = within ? removed : measured - first;
    std::vector<Block> made;
    if (within) {
        made.reserve(added);
        for (std::size_t b = first; b < first + added; ++b)
            made.push_back(Measure(text, index, b));
    }
    // Copied, not moved: making room below may still throw, and blocks_ must be whole then.
    Edit edit{first, made.size(),
        std::vector<Block>(blocks_.begin() + static_cast<std::ptrdiff_t>(first),
            blocks_.begin() + static_cast<std::ptrdiff_t>(first + gone))};
    const std::size_t blocks = measured - gone + made.size();
    RoomFor(blocks_, blocks);
    RoomFor(xBefore_, blocks + 1);
    // Nothing below needs memory.
    const auto at = blocks_.begin() + static_cast<std::ptrdiff_t>(first);
    blocks_.erase(at, at + static_cast<std::ptrdiff_t>(gone));
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(first), made.begin(), made.end());
    xBefore_.resize(blocks_.size() + 1);
    // Where block `first` starts depends only on the blocks before it, so that entry stays known;
    // later ones do not.
    xKnown_ = std::min(xKnown_, first + 1);
    widestKnown_ = false;
    return edit;
}

// Expects blocks_ as Edited left it, since `first` and `added` count positions there.
void LineWidths::Revert(const Edit& edit) noexcept
{
    if (edit.added == 0 && edit.removed.empty())
        return;
    const auto at = blocks_.begin() + static_cast<std::ptrdiff_t>(edit.first);
    blocks_.erase(at, at + static_cast<std::ptrdiff_t>(edit.added));
    // The blocks were this many before: the vectors have the room.
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(edit.first), edit.removed.begin(), edit.removed.end());
    xBefore_.resize(blocks_.size() + 1);
    xKnown_ = std::min(xKnown_, edit.first + 1);
    widestKnown_ = false;
}

// A block with a break puts the next one at its trail counted from 0; one without carries the line
// on. Though const, it writes the kept places, so threads sharing the object must take turns.
std::int64_t LineWidths::XBefore(std::size_t b) const
{
    for (; xKnown_ <= b; ++xKnown_) {
        const Block& before = blocks_[xKnown_ - 1];
        xBefore_[xKnown_] = before.breaks ? before.trail.From(0, advances_)
                                          : before.lead.From(xBefore_[xKnown_ - 1], advances_);
    }
    return xBefore_[b];
}

std::int64_t LineWidths::XOf(const TextBuffer& text, const LineIndex& index, std::size_t lineStart,
    std::size_t pos) const
{
    if (!on_ || pos <= lineStart || index.Blocks() == 0)
        return PenWalk::To(text, lineStart, pos, 0, advances_);
    // The block that holds `pos`, or the first one not measured yet.
    const std::size_t k = std::min(index.BlockAt(pos), blocks_.size());
    // The block's place may then belong to an earlier line, so only a walk from the line's start
    // will do.
    if (index.BlockStart(k) <= lineStart)
        return PenWalk::To(text, lineStart, pos, 0, advances_);
    return PenWalk::To(text, index.BlockStart(k), pos, XBefore(k), advances_);
}

std::size_t LineWidths::PlaceAt(const TextBuffer& text, const LineIndex& index, std::size_t lineStart,
    std::size_t lineEnd, std::int64_t x) const
{
    if (!on_ || index.Blocks() == 0 || lineEnd <= lineStart)
        return PenWalk::Nearest(text, lineStart, lineEnd, 0, x, advances_);
    // The blocks that start inside the line, up to the first not measured:
    // the pen stands further along at each. The last one it has passed at x
    // is where the walk starts.
    const std::size_t a = index.BlockAt(lineStart);
    const std::size_t e = std::min(index.BlockAt(lineEnd), blocks_.size());
    std::size_t from = lineStart;
    std::int64_t left = 0;
    if (e > a) {
        // Called to fill the entries through e. No break lies between these block starts, so their
        // places are in rising order, as the search needs.
        XBefore(e);
        const auto begin = xBefore_.begin() + static_cast<std::ptrdiff_t>(a + 1);
        const auto end = xBefore_.begin() + static_cast<std::ptrdiff_t>(e + 1);
        // With places 500, 900 and 1300 and x at 1000, the walk starts at 900; with x at 400 it
        // starts at the line's start.
        const auto passed = std::upper_bound(begin, end, x);
        if (passed != begin) {
            const auto k = static_cast<std::size_t>(passed - xBefore_.begin()) - 1;
            from = index.BlockStart(k);
            left = xBefore_[k];
        }
    }
    return PenWalk::Nearest(text, from, lineEnd, left, x, advances_);
}

std::int64_t LineWidths::Widest(const LineIndex& index) const
{
    if (widestKnown_)
        return widest_;
    const std::size_t measured = blocks_.size();
    XBefore(measured);
    std::int64_t widest = 0;
    for (std::size_t b = 0; b < measured; ++b) {
        const Block& block = blocks_[b];
        // A line over several blocks is counted once, where its break is: 500 from a block without
        // one and a lead of 40 make 540.
        if (block.breaks)
            widest = std::max({widest, block.inner, block.lead.From(xBefore_[b], advances_)});
    }
    // The last line ends with the text.
    if (measured >= index.Blocks())
        widest = std::max(widest, xBefore_[measured]);
    widest_ = widest;
    widestKnown_ = true;
    return widest_;
}

std::size_t LineWidths::HeldBytes() const
{
    // Counts the room reserved, not just the entries in use.
    return blocks_.capacity() * sizeof(Block) + xBefore_.capacity() * sizeof(std::int64_t);
}

// Measures every measured block again, and works out places and widest line without XBefore or
// Widest, so the kept values are compared and not refreshed.
void LineWidths::CheckInvariants(const TextBuffer& text, const LineIndex& index) const
{
    const auto require = [](bool holds, const char* rule) { EBrokenRule::Require(holds, "LineWidths", rule); };
    require(on_ || blocks_.empty(), "nothing is measured while the memo wraps");
    require(blocks_.size() <= index.Blocks(), "no more blocks are measured than the index has");
    require(xBefore_.size() == blocks_.size() + 1, "a place is kept for every measured block and the end");
    require(xKnown_ >= 1 && xKnown_ <= xBefore_.size(), "the places known are among those kept");
    std::int64_t x = 0;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        require(blocks_[b] == Measure(text, index, b), "a measured block is what measuring it again gives");
        require(b >= xKnown_ || xBefore_[b] == x, "a block's place known is where the blocks before put it");
        x = blocks_[b].breaks ? blocks_[b].trail.From(0, advances_) : blocks_[b].lead.From(x, advances_);
    }
    require(blocks_.size() >= xKnown_ || xBefore_[blocks_.size()] == x, "the place after the blocks is theirs");
    if (widestKnown_) {
        std::int64_t widest = 0;
        std::int64_t at = 0;
        for (const Block& block : blocks_) {
            if (block.breaks) {
                widest = std::max({widest, block.inner, block.lead.From(at, advances_)});
                at = block.trail.From(0, advances_);
            } else {
                at = block.lead.From(at, advances_);
            }
        }
        // As in Widest, an unfinished last line counts only once no block is left to measure.
        if (blocks_.size() >= index.Blocks())
            widest = std::max(widest, at);
        require(widest_ == widest, "the widest line kept is the widest of the measured lines");
    }
}

} // namespace bytrow
