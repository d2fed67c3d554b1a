#pragma once

#include <cstddef>
#include <string_view>

namespace bytrow {

// Where a line ends, for every part of the program that splits text into
// lines (the lines of a file, the load, the memos): CR LF is one line break,
// and a lone CR and a lone LF are one each. So LF CR is two line breaks, and
// so is CR CR LF.

constexpr bool IsLineBreakByte(char c)
{
    return c == '\r' || c == '\n';
}

// Whether `first` and `second`, one after the other, are one CR LF: the only
// pair that is one line break.
constexpr bool IsCrLf(char first, char second)
{
    return first == '\r' && second == '\n';
}

// The length of the line break that starts at `at` in `text`: 2 for CR LF, 1
// for a lone CR or a lone LF, 0 where no line break starts.
constexpr std::size_t LineBreakLength(std::string_view text, std::size_t at)
{
    if (text[at] == '\n')
        return 1;
    if (text[at] != '\r')
        return 0;
    return at + 1 < text.size() && IsCrLf(text[at], text[at + 1]) ? 2 : 1;
}

} // namespace bytrow
