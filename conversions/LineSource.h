#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "conversions/LineList.h"

namespace bytrow {

// Lines read one at a time, so a conversion can see each line as it stands
// when the scan reaches it.
class LineSource {
public:
    virtual ~LineSource() = default;

    // The number of lines; asked once, when a conversion starts.
    virtual std::size_t Count() = 0;

    // Line j without its line break. The view stays valid until the next call.
    // A line past the current end reads as empty.
    virtual std::string_view Line(std::size_t j) = 0;

    // Lines first to first + count - 1 (as Line gives them) into `lines`,
    // which they replace. A source that can read many lines at once
    // faster than one by one does so here.
    virtual void ReadLines(std::size_t first, std::size_t count, LineList& lines)
    {
        lines.clear();
        for (std::size_t i = 0; i < count; ++i)
            lines.push_back(Line(first + i));
    }

    // Lines first to first + count - 1 (as Line gives them) as views into
    // `views`, good until the next read. A source that holds its lines gives
    // views of them where they stand, without copying them.
    virtual void ReadViews(std::size_t first, std::size_t count, std::vector<std::string_view>& views)
    {
        ReadLines(first, count, held_);
        views.assign(held_.begin(), held_.end());
    }

    // Lines first to first + n - 1 as one view `span` of where they stand,
    // one after the other with a line break (CR LF, a lone CR or a lone LF)
    // between each two and none after the last; n is at least 1 and at most
    // `most` (which is at least 1), and a line within `span` reads exactly as
    // Line gives it. Good until the next read. A source that holds its lines
    // one after the other gives as many as it can at once; by itself, one
    // line, line `first` as Line gives it.
    virtual std::size_t ReadSpan(std::size_t first, std::size_t most, std::string_view& span)
    {
        static_cast<void>(most);
        span = Line(first);
        return 1;
    }

    // No more than this many bytes stand in all the lines together; SIZE_MAX
    // when the source cannot tell.
    virtual std::size_t MostBytes() { return SIZE_MAX; }

    // A number that changes whenever the lines may have changed, so that
    // lines read ahead can be read again; nothing when the source cannot
    // tell, and each line is then read only when it is needed.
    virtual std::optional<std::uint64_t> Version() { return std::nullopt; }

private:
    // The lines ReadViews copied, for a source that cannot give views.
    LineList held_;
};

} // namespace bytrow
