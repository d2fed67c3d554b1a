#include "textmodel/DisplayLineSource.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "conversions/LineBreak.h"
#include "textmodel/TextBuffer.h"

namespace bytrow {

DisplayLineSource::DisplayLineSource(TextModel& model, Step step) : model_(model), step_(std::move(step))
{
}

std::size_t DisplayLineSource::Count()
{
    model_.CompleteLayout(step_);
    return model_.DisplayLines();
}

std::string_view DisplayLineSource::Line(std::size_t j)
{
    model_.CompleteLayout(step_);
    return LineAsLaidOut(j);
}

void DisplayLineSource::ReadLines(std::size_t first, std::size_t count, LineList& lines)
{
    // The views of a batch are good together, until the next read.
    std::vector<std::string_view> views;
    ReadViews(first, count, views);
    lines.assign(views.begin(), views.end());
}

void DisplayLineSource::ReadViews(std::size_t first, std::size_t count, std::vector<std::string_view>& views)
{
    model_.CompleteLayout(step_);
    // A line read into scratch_ (one that spans the gap) is the only one of
    // the batch: the others are views of the text where it stands.
    ReadDisplayed(first, count, views, [](std::string_view& view, std::string_view read) { view = read; });
}

std::size_t DisplayLineSource::ReadSpan(std::size_t first, std::size_t most, std::string_view& span)
{
    model_.CompleteLayout(step_);
    span = LineAsLaidOut(first);
    if (first >= model_.DisplayLines())
        return 1;
    // The first line starts the span where it stands whole in the text, with
    // its line break and what follows on the same side of the gap.
    const TextBuffer& text = model_.Buffer();
    const std::size_t length = read_.end - read_.start;
    if (most < 2 || !read_.lastPiece || read_.start != read_.lineStart || length > LineLimit)
        return 1;
    const std::string_view onItsSide = text.Range(read_.start, text.Size() - read_.start)[0];
    if (onItsSide.size() <= length)
        return 1;
    const char* const begin = onItsSide.data();
    std::size_t spanLength = length;
    const std::size_t read = ReadOnWhole(most - 1, [&](std::string_view line) {
        if (line.size() > LineLimit)
            return false;
        spanLength = static_cast<std::size_t>(line.data() + line.size() - begin);
        return true;
    });
    readRow_ += read;
    span = std::string_view(begin, spanLength);
    return 1 + read;
}

std::size_t DisplayLineSource::MostBytes()
{
    // Comes from the text's size alone, so asking for it forces no layout.
    return model_.Size();
}

std::optional<std::uint64_t> DisplayLineSource::Version()
{
    return model_.LinesVersion();
}

std::string_view DisplayLineSource::LineAsLaidOut(std::size_t j)
{
    if (j >= model_.DisplayLines())
        return {};
    const TextModel::Row& row = SeekRow(j);
    return model_.Buffer().Read(row.start, std::min(row.end - row.start, LineLimit), scratch_);
}

const TextModel::Row& DisplayLineSource::SeekRow(std::size_t j)
{
    const bool current = readVersion_ == model_.LinesVersion();
    if (current && j == readRow_ + 1) {
        // Read on from the row before: a line that shows whole by a plain
        // scan, without looking up its rows.
        if (!NextWholeLine())
            read_ = model_.NextRow(read_);
    } else if (!current || j != readRow_) {
        read_ = model_.RowAt(j);
        readStop_ = 0;
    }
    readVersion_ = model_.LinesVersion();
    readRow_ = j;
    return read_;
}

template <class Lines, class Put>
void DisplayLineSource::ReadDisplayed(std::size_t first, std::size_t count, Lines& lines, Put put)
{
    lines.resize(count);
    const std::size_t shown = model_.DisplayLines();
    const std::size_t limit = first < shown ? std::min(count, shown - first) : 0;
    for (std::size_t i = 0; i < limit;) {
        put(lines[i], LineAsLaidOut(first + i));
        ++i;
        i += ReadWholeLines(lines, i, limit, put);
    }
    for (std::size_t i = limit; i < count; ++i)
        put(lines[i], std::string_view());
}

template <class Each>
std::size_t DisplayLineSource::ReadOnWhole(std::size_t most, Each each)
{
    // Millions of short values: each line found by a plain scan, without
    // looking up its rows.
    const TextBuffer& text = model_.Buffer();
    if (!read_.lastPiece || read_.end >= text.Size())
        return 0;
    if (read_.line + 1 >= readStop_)
        readStop_ = model_.Layout().NextWrappedAfter(read_.line);
    const TextBuffer::Pieces pieces = text.Range(read_.end, text.Size() - read_.end);
    const bool toTheEnd = pieces[1].empty();
    const std::string_view rest = pieces[0];
    std::size_t at = 0; // at the line break that ends the line read last
    std::size_t read = 0;
    std::size_t line = read_.line;
    // The last line read: where it starts and ends, from read_.end.
    std::size_t lastStart = 0;
    while (read < most && line + 1 < readStop_ && at < rest.size()) {
        // A CR whose LF may stand past the gap, or a line that goes on past
        // it, is read the ordinary way.
        if (at + 1 == rest.size() && !toTheEnd)
            break;
        const std::size_t start = at + LineBreakLength(rest, at);
        std::size_t end = start;
        while (end < rest.size() && !IsLineBreakByte(rest[end]))
            ++end;
        if (end == rest.size() && !toTheEnd)
            break;
        if constexpr (std::is_same_v<decltype(each(rest.substr(start, end - start))), bool>) {
            if (!each(rest.substr(start, end - start)))
                break;
        } else {
            each(rest.substr(start, end - start));
        }
        ++read;
        ++line;
        lastStart = start;
        at = end;
    }
    if (read > 0) {
        const std::size_t lineStart = read_.end + lastStart;
        read_ = TextModel::Row{line, lineStart, 0, lineStart, read_.end + at, true};
    }
    return read;
}

bool DisplayLineSource::NextWholeLine()
{
    return ReadOnWhole(1, [](std::string_view) {}) == 1;
}

template <class Lines, class Put>
std::size_t DisplayLineSource::ReadWholeLines(Lines& lines, std::size_t i, std::size_t limit, Put put)
{
    std::size_t at = i;
    const std::size_t read = ReadOnWhole(limit - i,
        [&](std::string_view line) { put(lines[at++], line.substr(0, LineLimit)); });
    readRow_ += read;
    return read;
}

} // namespace bytrow
