/*
 * Each function builds its result in a string of its own, so neither the lines nor the text passed
 * in change.
 */
#include "tests/support/DisplayedLines.h"

namespace bytrow::test {

std::string Joined(const LineList& lines)
{
    std::string joined;
    for (const std::string_view line : lines)
        joined += line;
    return joined;
}

std::string WithoutLineBreaks(std::string_view text)
{
    std::string unbroken(text);
    std::erase(unbroken, '\r');
    std::erase(unbroken, '\n');
    return unbroken;
}

} // namespace bytrow::test
