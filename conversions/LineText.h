#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "conversions/LineList.h"

namespace bytrow {

// Every element followed by CR LF, all joined. The empty list gives "".
std::string TextForm(const LineList& lines);

// A byte that trimming takes off: 0x00 to 0x20.
constexpr bool IsTrimmedByte(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// The string less its trailing bytes 0x00 to 0x20 only. Here, not in a file
// of its own, so that each line's call is made in place: a call that gives a
// view back through memory costs more than the trimming of a short value.
inline std::string_view TrimmedEnd(std::string_view text)
{
    while (!text.empty() && IsTrimmedByte(text.back()))
        text.remove_suffix(1);
    return text;
}

// The string less its leading and trailing bytes 0x00 to 0x20. Bytes inside,
// and bytes 0x80 to 0xFF anywhere, stay.
inline std::string_view Trimmed(std::string_view text)
{
    text = TrimmedEnd(text);
    std::size_t first = 0;
    while (first < text.size() && IsTrimmedByte(text[first]))
        ++first;
    return text.substr(first);
}

// Splits bytes into lines: CR LF, a lone CR and a lone LF each end a line, a
// last line without a line end still counts, a line end at the very end adds
// no empty line, and the first NUL ends the text.
LineList SplitFileLines(std::string_view bytes);

} // namespace bytrow
