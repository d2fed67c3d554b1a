/*
 * Finds and edits wrapped lines held in chunks, where an entry's line is relative to its chunk's
 * base and its row count relative to its chunk's start. Lookups by entry number, line or row
 * search the chunks first and then the entries of one chunk. Counts before each chunk are running
 * sums, brought up to date by the readers that need them, while edits only lower the mark up to
 * which they hold. Appending and popping touch the last chunk alone; an edit in the middle
 * rebuilds the few chunks it meets and shifts the bases after them.
 */
#include "textmodel/WrappedLines.h"

#include <algorithm>
#include <utility>

#include "textmodel/EBrokenRule.h"
#include "textmodel/RoomFor.h"

namespace bytrow {

namespace {

std::size_t Moved(std::size_t line, std::ptrdiff_t delta)
{
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(line) + delta);
}

} // namespace

WrappedLines::Chunk WrappedLines::MakeChunk()
{
    Chunk chunk;
    chunk.entries.reserve(ChunkLines);
    return chunk;
}

// Goes on from the first chunk not yet known, so chunks before an edit are not counted again.
// Chunks of 256, 256 and 40 entries get entriesBefore 0, 256 and 512.
void WrappedLines::Know(std::size_t chunk) const
{
    for (; known_ <= chunk && known_ < chunks_.size(); ++known_) {
        const Chunk& now = chunks_[known_];
        if (known_ == 0) {
            now.entriesBefore = 0;
            now.extraBefore = 0;
            continue;
        }
        const Chunk& before = chunks_[known_ - 1];
        now.entriesBefore = before.entriesBefore + before.entries.size();
        now.extraBefore = before.extraBefore + before.extra;
    }
}

std::size_t WrappedLines::Size() const
{
    if (chunks_.empty())
        return 0;
    Know(chunks_.size() - 1);
    return chunks_.back().entriesBefore + chunks_.back().entries.size();
}

// Needs e below Size(), so at least one chunk. The search reads entriesBefore of any chunk, hence
// the counts are completed first. With chunks starting at entries 0, 256 and 512, entry 300 is
// place 44 of chunk 1.
WrappedLines::Place WrappedLines::Locate(std::size_t e) const
{
    Know(chunks_.size() - 1);
    // The last chunk whose first entry is e or before it.
    const auto after = std::upper_bound(chunks_.begin(), chunks_.end(), e,
        [](std::size_t entry, const Chunk& chunk) { return entry < chunk.entriesBefore; });
    const auto chunk = static_cast<std::size_t>(after - chunks_.begin()) - 1;
    return {chunk, e - chunks_[chunk].entriesBefore};
}

const WrappedLines::Kept& WrappedLines::At(std::size_t e) const
{
    const Place place = Locate(e);
    return chunks_[place.chunk].entries[place.at];
}

std::size_t WrappedLines::LineOf(std::size_t e) const
{
    const Place place = Locate(e);
    return chunks_[place.chunk].base + chunks_[place.chunk].entries[place.at].line;
}

const WrappedLines::Starts& WrappedLines::StartsOf(std::size_t e) const
{
    return At(e).starts;
}

bool WrappedLines::Whole(std::size_t e) const
{
    return At(e).whole;
}

std::size_t WrappedLines::Resume(std::size_t e) const
{
    return At(e).resume;
}

// The search goes by bases, which edits keep current, so only the counts up to the chunk found are
// needed. Reading entries.back() relies on no chunk being empty.
std::size_t WrappedLines::EntryFrom(std::size_t line) const
{
    // The first chunk whose last line is `line` or after it, then the first
    // of its lines that is.
    const auto chunk = std::partition_point(chunks_.begin(), chunks_.end(),
        [line](const Chunk& c) { return c.base + c.entries.back().line < line; });
    if (chunk == chunks_.end())
        return Size();
    // A line in the gap before the chunk's base gives 0, its first entry; the plain subtraction
    // would wrap round.
    const std::size_t relative = line > chunk->base ? line - chunk->base : 0;
    const auto entry = std::partition_point(chunk->entries.begin(), chunk->entries.end(),
        [relative](const Kept& kept) { return kept.line < relative; });
    Know(static_cast<std::size_t>(chunk - chunks_.begin()));
    return chunk->entriesBefore + static_cast<std::size_t>(entry - chunk->entries.begin());
}

std::size_t WrappedLines::ExtraBefore(std::size_t e) const
{
    // Size() has already brought the counts up to the last chunk up to date, so its sums give the
    // total here.
    if (e >= Size())
        return chunks_.empty() ? 0 : chunks_.back().extraBefore + chunks_.back().extra;
    const Place place = Locate(e);
    const Chunk& chunk = chunks_[place.chunk];
    return chunk.extraBefore + chunk.entries[place.at].extraBefore;
}

std::size_t WrappedLines::EntriesThroughRow(std::size_t row) const
{
    if (chunks_.empty())
        return 0;
    Know(chunks_.size() - 1);
    // An entry's first row: its line and the rows every entry before adds.
    const auto firstRow = [](const Chunk& chunk, const Kept& kept) {
        return chunk.base + kept.line + chunk.extraBefore + kept.extraBefore;
    };
    const auto after = std::partition_point(chunks_.begin(), chunks_.end(),
        [&](const Chunk& chunk) { return firstRow(chunk, chunk.entries.front()) <= row; });
    if (after == chunks_.begin())
        return 0;
    const Chunk& chunk = *(after - 1);
    const auto through = std::partition_point(chunk.entries.begin(), chunk.entries.end(),
        [&](const Kept& kept) { return firstRow(chunk, kept) <= row; });
    return chunk.entriesBefore + static_cast<std::size_t>(through - chunk.entries.begin());
}

void WrappedLines::PushBack(Entry entry)
{
    if (chunks_.empty() || chunks_.back().entries.size() == ChunkLines) {
        Chunk chunk = MakeChunk();
        chunk.base = entry.line;
        RoomFor(chunks_, chunks_.size() + 1);
        chunks_.push_back(std::move(chunk));
    }
    // In the room the chunk was made with.
    Chunk& chunk = chunks_.back();
    // Taken before the move below empties the starts.
    const std::size_t added = entry.starts.size();
    chunk.entries.push_back({entry.line - chunk.base, chunk.extra, std::move(entry.starts), entry.whole, entry.resume});
    chunk.extra += added;
}

void WrappedLines::PopBack() noexcept
{
    Chunk& chunk = chunks_.back();
    chunk.extra -= chunk.entries.back().starts.size();
    chunk.entries.pop_back();
    // An empty chunk must go at once, since the searches read the first or last entry of a chunk
    // without asking.
    if (chunk.entries.empty()) {
        chunks_.pop_back();
        known_ = std::min(known_, chunks_.size());
    }
}

// Needs an entry to be there. No entry or chunk follows the last one, so no count kept elsewhere
// changes.
void WrappedLines::AddStarts(const Starts& more, bool whole, std::size_t resume)
{
    Chunk& chunk = chunks_.back();
    Kept& kept = chunk.entries.back();
    const std::size_t needed = kept.starts.size() + more.size();
    // Room for the starts of a long line laid out a slice at a time grows
    // by doubling, not a slice at a time.
    RoomFor(kept.starts, needed);
    kept.starts.insert(kept.starts.end(), more.begin(), more.end());
    kept.whole = whole;
    kept.resume = resume;
    chunk.extra += more.size();
}

void WrappedLines::Replace(std::size_t first, std::size_t after, std::vector<Entry> made, std::ptrdiff_t delta)
{
    // The chunks the change touches are made again, from c0 on: the entries
    // of c0 before `first`, then `made`, then the entries of the chunk that
    // holds `after` (cTo) from there on. A chunk that would be left small
    // takes in the chunks after it.
    std::size_t c0 = 0;
    std::size_t cTo = 0;
    std::size_t headCount = 0;
    std::size_t tailFrom = 0;
    std::size_t replaced = 0;
    std::size_t count = made.size();
    if (!chunks_.empty()) {
        const std::size_t size = Size();
        const Place from = first < size ? Locate(first) : Place{chunks_.size() - 1, chunks_.back().entries.size()};
        Place to = from;
        if (after > first) {
            // Locating the last replaced entry, not `after` itself, works when `after` is Size()
            // and leaves the next chunk alone when the range ends with a chunk.
            to = Locate(after - 1);
            ++to.at;
        }
        c0 = from.chunk;
        cTo = to.chunk;
        headCount = from.at;
        tailFrom = to.at;
        replaced = cTo - c0 + 1;
        count += headCount + chunks_[cTo].entries.size() - tailFrom;
        // With 60 entries left and a next chunk of 200, the two become 260 entries, made into two
        // chunks of 130.
        while (count < ChunkLines / 2 && c0 + replaced < chunks_.size())
            count += chunks_[c0 + replaced++].entries.size();
    }

    // Whatever needs memory first, with nothing changed yet.
    const std::size_t pieces = (count + ChunkLines - 1) / ChunkLines;
    std::vector<Chunk> fresh;
    fresh.reserve(pieces);
    for (std::size_t i = 0; i < pieces; ++i)
        fresh.push_back(MakeChunk());
    RoomFor(chunks_, chunks_.size() - replaced + pieces);

    // The entries in order, into chunks of even sizes, in the room made.
    std::size_t placed = 0;
    const auto place = [&](std::size_t line, Starts&& starts, bool whole, std::size_t resume) {
        // With 300 entries in 2 pieces, entries 0 to 149 go to the first and the rest to the
        // second. Rounding up the pieces keeps each within ChunkLines.
        Chunk& chunk = fresh[placed * pieces / count];
        if (chunk.entries.empty())
            chunk.base = line;
        const std::size_t added = starts.size();
        chunk.entries.push_back({line - chunk.base, chunk.extra, std::move(starts), whole, resume});
        chunk.extra += added;
        ++placed;
    };
    for (std::size_t i = 0; i < headCount; ++i) {
        Chunk& head = chunks_[c0];
        Kept& kept = head.entries[i];
        place(head.base + kept.line, std::move(kept.starts), kept.whole, kept.resume);
    }
    for (Entry& entry : made)
        place(entry.line, std::move(entry.starts), entry.whole, entry.resume);
    // Only the first of these chunks is entered partway; those taken in to fill a small chunk are
    // moved whole.
    for (std::size_t c = cTo; c < c0 + replaced; ++c) {
        Chunk& tail = chunks_[c];
        for (std::size_t i = c == cTo ? tailFrom : 0; i < tail.entries.size(); ++i) {
            Kept& kept = tail.entries[i];
            place(Moved(tail.base + kept.line, delta), std::move(kept.starts), kept.whole, kept.resume);
        }
    }
    const auto at = chunks_.begin() + static_cast<std::ptrdiff_t>(c0);
    chunks_.erase(at, at + static_cast<std::ptrdiff_t>(replaced));
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c0), std::make_move_iterator(fresh.begin()),
        std::make_move_iterator(fresh.end()));
    // Entries count from their base, so moving it moves every line of the chunk.
    for (std::size_t c = c0 + pieces; c < chunks_.size(); ++c)
        chunks_[c].base = Moved(chunks_[c].base, delta);
    // The chunk now at c0 is new and has no counts yet; those before it still hold.
    known_ = std::min(known_, c0);
}

void WrappedLines::Clear() noexcept
{
    chunks_.clear();
    known_ = 0;
}

void WrappedLines::CheckInvariants() const
{
    const auto require = [](bool holds, const char* rule) { EBrokenRule::Require(holds, "WrappedLines", rule); };
    std::size_t entries = 0;
    std::size_t extra = 0;
    bool any = false;
    std::size_t lastLine = 0;
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        const Chunk& chunk = chunks_[c];
        require(!chunk.entries.empty(), "no chunk is empty");
        require(chunk.entries.size() <= ChunkLines, "a chunk holds at most ChunkLines lines");
        require(chunk.entries.capacity() >= ChunkLines, "a chunk has room for ChunkLines lines");
        require(chunk.entries.front().line == 0, "a chunk's base is its first line");
        // Counts from known_ on may be stale, so they are not checked.
        require(c >= known_ || (chunk.entriesBefore == entries && chunk.extraBefore == extra),
            "the counts known before a chunk are those of the chunks before it");
        std::size_t inChunk = 0;
        for (const Kept& kept : chunk.entries) {
            const std::size_t line = chunk.base + kept.line;
            require(!any || line > lastLine, "lines are in strict order");
            require(kept.extraBefore == inChunk, "an entry knows the rows the entries before it in its chunk add");
            any = true;
            lastLine = line;
            inChunk += kept.starts.size();
        }
        require(chunk.extra == inChunk, "a chunk knows the rows its lines add");
        entries += chunk.entries.size();
        extra += inChunk;
    }
    require(known_ <= chunks_.size(), "no more chunks are known than there are");
}

} // namespace bytrow
