#include "textmodel/RowLayout.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "conversions/LineBreak.h"
#include "textmodel/EBrokenRule.h"
#include "textmodel/TextBuffer.h"

namespace bytrow {

namespace {

constexpr bool IsBlank(unsigned char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

void RowLayout::Reset(const Advances& advances, std::int64_t wrapWidth) noexcept
{
    advances_ = advances;
    wrapWidth_ = std::max<std::int64_t>(wrapWidth, 0);
    // A line of n bytes is at most n times the widest byte wide.
    shortLine_ = wrapWidth_ > 0 ? static_cast<std::size_t>((wrapWidth_ - 1) / advances_.Widest())
                                : std::numeric_limits<std::size_t>::max();
    wrapped_.Clear();
    frontier_ = {0, 0};
}

std::size_t RowLayout::FirstRow(std::size_t line) const
{
    return line + wrapped_.ExtraBefore(wrapped_.EntryFrom(line));
}

std::pair<std::size_t, std::size_t> RowLayout::LineOfRow(std::size_t row) const
{
    // The last wrapped line whose first row is at or before `row`.
    const std::size_t through = wrapped_.EntriesThroughRow(row);
    if (through == 0)
        return {row, 0};
    const std::size_t e = through - 1;
    const std::size_t line = wrapped_.LineOf(e);
    const std::size_t first = line + wrapped_.ExtraBefore(e);
    const std::size_t rows = wrapped_.StartsOf(e).size() + 1;
    if (row < first + rows)
        return {line, row - first};
    return {line + 1 + (row - first - rows), 0};
}

const RowLayout::Starts* RowLayout::StartsOf(std::size_t line) const
{
    const std::size_t e = wrapped_.EntryFrom(line);
    if (e == wrapped_.Size() || wrapped_.LineOf(e) != line || wrapped_.StartsOf(e).empty())
        return nullptr;
    return &wrapped_.StartsOf(e);
}

std::size_t RowLayout::LaidOutTo() const
{
    const std::size_t size = wrapped_.Size();
    if (size > 0 && !wrapped_.Whole(size - 1) && wrapped_.LineOf(size - 1) == frontier_.line)
        return frontier_.start + wrapped_.Resume(size - 1);
    return frontier_.start;
}

std::size_t RowLayout::MostBytesPerRow() const
{
    // A tab may take a 64th of a pixel only, but the next one a whole stop.
    return Wraps() ? 2 * static_cast<std::size_t>(wrapWidth_ / advances_.Narrowest()) + 2
                   : std::numeric_limits<std::size_t>::max();
}

std::size_t RowLayout::NextWrappedAfter(std::size_t line) const
{
    const std::size_t e = wrapped_.EntryFrom(line + 1);
    return e < wrapped_.Size() ? wrapped_.LineOf(e) : std::numeric_limits<std::size_t>::max();
}

template <class Converged>
RowLayout::Wrapped RowLayout::Wrap(const TextBuffer& text, std::size_t start, std::size_t from, std::size_t& bytes,
    Starts& starts, Converged converged) const
{
    const TextBuffer::Pieces pieces = text.Range(start, text.Size() - start);
    const std::string_view head = pieces[0];
    const std::string_view tail = pieces[1];
    const std::size_t size = head.size() + tail.size();
    const auto at = [&](std::size_t i) {
        return static_cast<unsigned char>(i < head.size() ? head[i] : tail[i - head.size()]);
    };
    std::size_t rowStart = from;
    std::size_t lastGood = from;
    std::size_t p = from;
    std::int64_t x = 0;
    std::size_t work = 0;
    for (;;) {
        if (p >= size || IsLineBreakByte(static_cast<char>(at(p)))) {
            bytes -= std::min(bytes, work);
            return {true, p};
        }
        const unsigned char c = at(p);
        const std::int64_t next = advances_.Next(x, c);
        if (next < wrapWidth_) {
            // After a blank, a non-blank may start the next row.
            if (p > rowStart && IsBlank(at(p - 1)) && !IsBlank(c))
                lastGood = p;
            x = next;
            ++p;
            ++work;
            continue;
        }
        // The row is full before byte p: it ends at the last place after
        // a blank, which is p itself when a blank before it fits and p
        // starts a word; or before p, or after p when p alone is too wide.
        if (p > rowStart && IsBlank(at(p - 1)) && !IsBlank(c))
            lastGood = p;
        std::size_t end = lastGood != rowStart ? lastGood : p > rowStart ? p : p + 1;
        if (end >= size || IsLineBreakByte(static_cast<char>(at(end)))) {
            bytes -= std::min(bytes, work + 1);
            return {true, end};
        }
        // A byte too wide for any row, laid out alone, is work too: a memo
        // narrower than a byte must not lay out a whole long line at once.
        if (end > p)
            ++work;
        starts.push_back(end);
        if (converged(end)) {
            bytes -= std::min(bytes, work);
            return {true, 0};
        }
        rowStart = lastGood = p = end;
        x = 0;
        if (work >= bytes) {
            bytes = 0;
            return {false, 0};
        }
    }
}

bool RowLayout::Advance(const TextBuffer& text, const LineIndex& index, std::size_t bytes)
{
    if (!Wraps())
        return true;
    while (frontier_.line < index.Lines()) {
        if (bytes == 0)
            return false;
        const std::size_t size = wrapped_.Size();
        const bool resuming = size > 0 && !wrapped_.Whole(size - 1) && wrapped_.LineOf(size - 1) == frontier_.line;
        std::size_t from = 0;
        if (resuming) {
            from = wrapped_.Resume(size - 1);
        } else {
            // Short lines are passed over: they cannot wrap.
            frontier_ = index.NextLineLongerThan(frontier_, shortLine_, text);
            if (frontier_.line >= index.Lines())
                break;
        }
        // The rows found first, then kept: memory running out leaves the
        // rows as they were.
        Starts starts;
        const Wrapped wrapped = Wrap(text, frontier_.start, from, bytes, starts, [](std::size_t) { return false; });
        const std::size_t resume = wrapped.done ? 0 : starts.back();
        if (resuming)
            wrapped_.AddStarts(starts, wrapped.done, resume);
        else if (!starts.empty())
            wrapped_.PushBack({frontier_.line, std::move(starts), wrapped.done, resume});
        if (!wrapped.done)
            return false;
        const std::size_t end = frontier_.start + wrapped.end;
        frontier_.line += 1;
        frontier_.start = end + text.LineBreakLength(end);
    }
    return true;
}

RowLayout::Touched RowLayout::Touch(const TextBuffer& text, const LineIndex& index, std::size_t pos,
    std::size_t inserted, std::size_t oldLines) const
{
    // Old lines [firstLine, oldLast] are now lines [firstLine, lastNew]; the
    // lines after them keep their bytes and their rows, and move by `delta`.
    // With no old line touched (an edit that only changed a line break),
    // oldLast is firstLine - 1. An edit right after a CR may have taken its
    // LF away, or brought one: the line that CR ends is touched too, though
    // the edit starts the next one now.
    Touched touched;
    touched.firstLine = index.LineOf(pos > 0 && text.At(pos - 1) == '\r' ? pos - 1 : pos, text);
    touched.lastNew = index.LineOf(pos + inserted, text);
    touched.delta = static_cast<std::ptrdiff_t>(index.Lines()) - static_cast<std::ptrdiff_t>(oldLines);
    touched.oldLast = std::max(static_cast<std::ptrdiff_t>(touched.lastNew) - touched.delta,
        static_cast<std::ptrdiff_t>(touched.firstLine) - 1);
    touched.first = wrapped_.EntryFrom(touched.firstLine);
    touched.after = wrapped_.EntryFrom(static_cast<std::size_t>(touched.oldLast + 1));
    return touched;
}

RowLayout::Rewrapped RowLayout::WrapAgain(const TextBuffer& text, const LineIndex& index, const Touched& touched,
    std::size_t pos, std::size_t removed, std::size_t inserted, std::size_t bytes) const
{
    // An edit inside one wrapped line: its rows before the edit stay, and
    // once a new row starts where an old one did, so do the rows after it.
    const bool converging = touched.after == touched.first + 1 && wrapped_.LineOf(touched.first) == touched.firstLine
        && wrapped_.Whole(touched.first) && touched.lastNew == touched.firstLine
        && touched.oldLast == static_cast<std::ptrdiff_t>(touched.firstLine);
    const Starts* old = converging ? &wrapped_.StartsOf(touched.first) : nullptr;

    Rewrapped again;
    LineIndex::LinePlace place{touched.firstLine, index.LineStart(touched.firstLine, text)};
    for (;;) {
        place = index.NextLineLongerThan(place, shortLine_, text);
        if (place.line > touched.lastNew)
            break;
        Entry entry{place.line, {}, false, 0};
        std::size_t from = 0;
        const auto converged = [&](std::size_t start) {
            const std::size_t editAt = pos - place.start;
            if (old == nullptr || start < editAt + inserted)
                return false;
            const std::size_t was = start - inserted + removed;
            const auto same = std::lower_bound(old->begin(), old->end(), was);
            if (same == old->end() || *same != was)
                return false;
            for (auto later = same + 1; later != old->end(); ++later)
                entry.starts.push_back(*later - removed + inserted);
            return true;
        };
        if (old != nullptr) {
            // From two rows before the row of the edit: a row's end may look
            // at the first bytes of the next row.
            const std::size_t editAt = pos - place.start;
            const auto row = static_cast<std::size_t>(
                std::upper_bound(old->begin(), old->end(), editAt) - old->begin());
            const std::size_t kept = row >= 2 ? row - 2 : 0;
            entry.starts.assign(old->begin(), old->begin() + static_cast<std::ptrdiff_t>(kept));
            from = kept > 0 ? entry.starts.back() : 0;
        }
        const Wrapped wrapped = Wrap(text, place.start, from, bytes, entry.starts, converged);
        if (!wrapped.done) {
            // Out of time: the layout goes on from this row, later, and what
            // was laid out after it is laid out again then.
            entry.resume = entry.starts.back();
            again.made.push_back(std::move(entry));
            again.stopped = true;
            again.at = place;
            return again;
        }
        entry.whole = true;
        if (!entry.starts.empty())
            again.made.push_back(std::move(entry));
        if (place.line == touched.lastNew)
            break;
        const std::size_t end = place.start + wrapped.end;
        place = {place.line + 1, end + text.LineBreakLength(end)};
    }
    return again;
}

void RowLayout::Edited(const TextBuffer& text, const LineIndex& index, std::size_t pos, std::size_t removed,
    std::size_t inserted, std::size_t oldLines, std::size_t bytes)
{
    if (!Wraps())
        return;
    const Touched touched = Touch(text, index, pos, inserted, oldLines);
    if (static_cast<std::ptrdiff_t>(frontier_.line) <= touched.oldLast) {
        // The edit reached the frontier or lies beyond it: Advance lays the
        // lines out when it gets there.
        if (frontier_.line >= touched.firstLine) {
            wrapped_.Replace(touched.first, touched.after, {}, touched.delta);
            frontier_ = {touched.firstLine, index.LineStart(touched.firstLine, text)};
        }
        return;
    }
    // Wrap again what the edit touched, with nothing changed yet; then the
    // rows it did not touch shift with their lines.
    Rewrapped again = WrapAgain(text, index, touched, pos, removed, inserted, bytes);
    if (again.stopped) {
        wrapped_.Replace(touched.first, wrapped_.Size(), std::move(again.made), touched.delta);
        frontier_ = again.at;
        return;
    }
    wrapped_.Replace(touched.first, touched.after, std::move(again.made), touched.delta);
    frontier_.line = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(frontier_.line) + touched.delta);
    frontier_.start = frontier_.start + inserted - removed;
}

void RowLayout::CheckInvariants(const TextBuffer& text, const LineIndex& index) const
{
    const auto require = [](bool holds, const char* rule) { EBrokenRule::Require(holds, "RowLayout", rule); };
    wrapped_.CheckInvariants();
    if (!Wraps()) {
        require(wrapped_.Empty(), "a layout that wraps nothing keeps no wrapped line");
        return;
    }
    require(frontier_.line <= index.Lines(), "the frontier is a line of the text or the end");
    require(frontier_.start == (frontier_.line < index.Lines() ? index.LineStart(frontier_.line, text) : text.Size()),
        "the frontier stands where its line starts");
    const std::size_t size = wrapped_.Size();
    for (std::size_t e = 0; e < size; ++e) {
        const std::size_t line = wrapped_.LineOf(e);
        const Starts& starts = wrapped_.StartsOf(e);
        require(line < index.Lines(), "a wrapped line is a line of the text");
        require(line <= frontier_.line, "no line past the frontier is laid out");
        require(!starts.empty(), "a wrapped line has a later row");
        if (line < frontier_.line) {
            require(wrapped_.Whole(e), "a line before the frontier is laid out whole");
        } else {
            require(!wrapped_.Whole(e) && e + 1 == size, "the line at the frontier is the last, half laid out");
            require(wrapped_.Resume(e) == starts.back(), "a half laid out line goes on from its last row start");
        }
        const std::size_t length = index.LineEnd(line, text) - index.LineStart(line, text);
        for (std::size_t r = 0; r < starts.size(); ++r) {
            require(starts[r] > (r > 0 ? starts[r - 1] : 0) && starts[r] < length,
                "a line's row starts lie inside it, each after the one before");
        }
    }
    // Every line before the frontier, and the line at it as far as it is
    // laid out, wrapped afresh.
    std::size_t e = 0;
    LineIndex::LinePlace place{0, 0};
    for (;;) {
        place = index.NextLineLongerThan(place, shortLine_, text);
        if (place.line > frontier_.line || place.line >= index.Lines())
            break;
        while (e < size && wrapped_.LineOf(e) < place.line) {
            ++e;
            require(false, "a wrapped line is longer than a row can be");
        }
        Starts fresh;
        std::size_t budget = std::numeric_limits<std::size_t>::max();
        const Wrapped wrapped = Wrap(text, place.start, 0, budget, fresh, [](std::size_t) { return false; });
        const bool listed = e < size && wrapped_.LineOf(e) == place.line;
        const Starts none;
        const Starts& kept = listed ? wrapped_.StartsOf(e) : none;
        if (place.line < frontier_.line) {
            require(kept == fresh, "a line's rows are where wrapping it afresh puts them");
        } else {
            require(kept.size() <= fresh.size() && std::equal(kept.begin(), kept.end(), fresh.begin()),
                "the rows laid out of the line at the frontier are where wrapping it afresh puts them");
        }
        if (listed)
            ++e;
        if (place.line + 1 >= index.Lines())
            break;
        const std::size_t end = place.start + wrapped.end;
        place = {place.line + 1, end + text.LineBreakLength(end)};
    }
    require(e == size, "every wrapped line is a line that wraps");
}

} // namespace bytrow
