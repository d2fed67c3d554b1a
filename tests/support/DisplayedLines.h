#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "conversions/LineList.h"

namespace bytrow::test {

// Displayed lines 0 to count - 1, each read on its own as `line(j)` gives it.
// The line view and the memo hand out a line as a view that is good only
// until the next read, so each is copied at once.
template <typename LineAt>
LineList EachLine(std::size_t count, LineAt&& line)
{
    LineList lines;
    lines.reserve(count);
    for (std::size_t j = 0; j < count; ++j)
        lines.emplace_back(line(j));
    return lines;
}

// The displayed lines put back together with nothing between them: the
// pieces of a wrapped line give the line again.
std::string Joined(const LineList& lines);

// The text less every CR and LF byte, which is what all of its displayed
// lines join to.
std::string WithoutLineBreaks(std::string_view text);

} // namespace bytrow::test
