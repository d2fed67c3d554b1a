#include "textmodel/RowLayout.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "conversions/LineBreak.h"
#include "textmodel/TextBuffer.h"

namespace bytrow {

namespace {

constexpr bool IsBlank(unsigned char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

void RowLayout::Reset(const Advances& advances, std::int64_t wrapWidth)
{
    advances_ = advances;
    wrapWidth_ = std::max<std::int64_t>(wrapWidth, 0);
    // A line of n bytes is at most n times the widest byte wide.
    shortLine_ = wrapWidth_ > 0 ? static_cast<std::size_t>((wrapWidth_ - 1) / advances_.Widest())
                                : std::numeric_limits<std::size_t>::max();
    wrapped_.clear();
    Invalidate(0);
    frontier_ = {0, 0};
}

std::size_t RowLayout::Extra(std::size_t entries) const
{
    extraBefore_.resize(wrapped_.size() + 1);
    for (; extraValid_ < entries; ++extraValid_)
        extraBefore_[extraValid_ + 1] = extraBefore_[extraValid_] + wrapped_[extraValid_].starts.size();
    return extraBefore_[entries];
}

std::size_t RowLayout::EntryFrom(std::size_t line) const
{
    const auto at = std::lower_bound(wrapped_.begin(), wrapped_.end(), line,
        [](const WrappedLine& entry, std::size_t l) { return entry.line < l; });
    return static_cast<std::size_t>(at - wrapped_.begin());
}

std::size_t RowLayout::FirstRow(std::size_t line) const
{
    return line + Extra(EntryFrom(line));
}

std::pair<std::size_t, std::size_t> RowLayout::LineOfRow(std::size_t row) const
{
    Extra(wrapped_.size());
    // The last wrapped line whose first row is at or before `row`.
    std::size_t low = 0;
    std::size_t high = wrapped_.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (wrapped_[middle].line + extraBefore_[middle] <= row)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == 0)
        return {row, 0};
    const WrappedLine& entry = wrapped_[low - 1];
    const std::size_t first = entry.line + extraBefore_[low - 1];
    const std::size_t rows = entry.starts.size() + 1;
    if (row < first + rows)
        return {entry.line, row - first};
    return {entry.line + 1 + (row - first - rows), 0};
}

const RowLayout::Starts* RowLayout::StartsOf(std::size_t line) const
{
    const std::size_t entry = EntryFrom(line);
    if (entry == wrapped_.size() || wrapped_[entry].line != line || wrapped_[entry].starts.empty())
        return nullptr;
    return &wrapped_[entry].starts;
}

std::size_t RowLayout::LaidOutTo() const
{
    if (!wrapped_.empty() && !wrapped_.back().whole && wrapped_.back().line == frontier_.line)
        return frontier_.start + wrapped_.back().resume;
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
    const std::size_t entry = EntryFrom(line + 1);
    return entry < wrapped_.size() ? wrapped_[entry].line : std::numeric_limits<std::size_t>::max();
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
        // a blank, or before p, or after p when p alone is too wide.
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
        if (wrapped_.empty() || wrapped_.back().whole || wrapped_.back().line != frontier_.line) {
            // Short lines are passed over: they cannot wrap.
            frontier_ = index.NextLineLongerThan(frontier_, shortLine_, text);
            if (frontier_.line >= index.Lines())
                break;
            wrapped_.push_back({frontier_.line, {}, false, 0});
        }
        WrappedLine& entry = wrapped_.back();
        Invalidate(wrapped_.size() - 1);
        const Wrapped wrapped = Wrap(text, frontier_.start, entry.resume, bytes, entry.starts,
            [](std::size_t) { return false; });
        if (!wrapped.done) {
            entry.resume = entry.starts.back();
            return false;
        }
        entry.whole = true;
        if (entry.starts.empty())
            wrapped_.pop_back();
        const std::size_t end = frontier_.start + wrapped.end;
        frontier_.line += 1;
        frontier_.start = end + text.LineBreakLength(end);
    }
    return true;
}

void RowLayout::Edited(const TextBuffer& text, const LineIndex& index, std::size_t pos, std::size_t removed,
    std::size_t inserted, std::size_t oldLines, std::size_t bytes)
{
    if (!Wraps())
        return;
    // The lines the edit touched: old lines [firstLine, oldLast] are now
    // lines [firstLine, lastNew]; the lines after them keep their bytes and
    // their rows, and move by `delta`. With no old line touched (an edit
    // that only changed a line break), oldLast is firstLine - 1. An edit
    // right after a CR may have taken its LF away, or brought one: the line
    // that CR ends is touched too, though the edit starts the next one now.
    const std::size_t firstLine = index.LineOf(pos > 0 && text.At(pos - 1) == '\r' ? pos - 1 : pos, text);
    const std::size_t lastNew = index.LineOf(pos + inserted, text);
    const auto delta = static_cast<std::ptrdiff_t>(index.Lines()) - static_cast<std::ptrdiff_t>(oldLines);
    const std::ptrdiff_t oldLast = std::max(static_cast<std::ptrdiff_t>(lastNew) - delta,
        static_cast<std::ptrdiff_t>(firstLine) - 1);

    const std::size_t first = EntryFrom(firstLine);
    std::size_t after = first;
    while (after < wrapped_.size() && static_cast<std::ptrdiff_t>(wrapped_[after].line) <= oldLast)
        ++after;
    // An edit inside one wrapped line: its rows before the edit stay, and
    // once a new row starts where an old one did, so do the rows after it.
    WrappedLine old;
    const bool converging = after == first + 1 && wrapped_[first].line == firstLine && wrapped_[first].whole
        && lastNew == firstLine && oldLast == static_cast<std::ptrdiff_t>(firstLine);
    if (converging)
        old = std::move(wrapped_[first]);
    wrapped_.erase(wrapped_.begin() + static_cast<std::ptrdiff_t>(first),
        wrapped_.begin() + static_cast<std::ptrdiff_t>(after));
    for (std::size_t e = first; e < wrapped_.size(); ++e)
        wrapped_[e].line = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(wrapped_[e].line) + delta);
    Invalidate(first);

    if (static_cast<std::ptrdiff_t>(frontier_.line) > oldLast) {
        frontier_.line = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(frontier_.line) + delta);
        frontier_.start = frontier_.start + inserted - removed;
    } else {
        // The edit reached the frontier or lies beyond it: Advance lays the
        // lines out when it gets there.
        if (frontier_.line >= firstLine)
            frontier_ = {firstLine, index.LineStart(firstLine, text)};
        return;
    }

    // The touched lines lie before the frontier: laid out now.
    std::vector<WrappedLine> made;
    LineIndex::LinePlace place{firstLine, index.LineStart(firstLine, text)};
    for (;;) {
        place = index.NextLineLongerThan(place, shortLine_, text);
        if (place.line > lastNew)
            break;
        WrappedLine entry{place.line, {}, false, 0};
        std::size_t from = 0;
        const std::size_t editAt = pos - place.start;
        const auto converged = [&](std::size_t start) {
            if (!converging || start < editAt + inserted)
                return false;
            const std::size_t was = start - inserted + removed;
            const auto same = std::lower_bound(old.starts.begin(), old.starts.end(), was);
            if (same == old.starts.end() || *same != was)
                return false;
            for (auto later = same + 1; later != old.starts.end(); ++later)
                entry.starts.push_back(*later - removed + inserted);
            return true;
        };
        if (converging && place.line == firstLine) {
            // From two rows before the row of the edit: a row's end may look
            // at the first bytes of the next row.
            const auto row = static_cast<std::size_t>(
                std::upper_bound(old.starts.begin(), old.starts.end(), editAt) - old.starts.begin());
            const std::size_t kept = row >= 2 ? row - 2 : 0;
            entry.starts.assign(old.starts.begin(), old.starts.begin() + static_cast<std::ptrdiff_t>(kept));
            from = kept > 0 ? entry.starts.back() : 0;
        }
        const Wrapped wrapped = Wrap(text, place.start, from, bytes, entry.starts, converged);
        if (!wrapped.done) {
            // Out of time: the layout goes on from this row, later, and what
            // was laid out after it is laid out again then.
            entry.resume = entry.starts.back();
            wrapped_.erase(wrapped_.begin() + static_cast<std::ptrdiff_t>(first), wrapped_.end());
            wrapped_.insert(wrapped_.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
            wrapped_.push_back(std::move(entry));
            frontier_ = place;
            return;
        }
        entry.whole = true;
        if (!entry.starts.empty())
            made.push_back(std::move(entry));
        if (place.line == lastNew)
            break;
        const std::size_t end = place.start + wrapped.end;
        place = {place.line + 1, end + text.LineBreakLength(end)};
    }
    wrapped_.insert(wrapped_.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(made.begin()),
        std::make_move_iterator(made.end()));
}

} // namespace bytrow
