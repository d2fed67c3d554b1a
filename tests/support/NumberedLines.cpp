#include "tests/support/NumberedLines.h"

#include <cstdio>

namespace bytrow::test {

LineList NumberedLines(std::size_t count)
{
    LineList lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char text[4];
        std::snprintf(text, sizeof text, "%02zX", i & 0xFF);
        lines.emplace_back(text);
    }
    return lines;
}

} // namespace bytrow::test
