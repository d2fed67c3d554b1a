/*
 * Generates texts of a chosen length for tests, either short byte values or long lines without
 * blanks.
 */
#include "tests/support/NumberedLines.h"

#include <cstdio>
#include <string>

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

std::string WrappingLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string line;
        while (line.size() < 120)
            line += std::to_string(i);
        text += line + "\r\n";
    }
    return text;
}

} // namespace bytrow::test
