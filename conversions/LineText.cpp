#include "conversions/LineText.h"

#include "conversions/LineBreak.h"

namespace bytrow {

std::string TextForm(const LineList& lines)
{
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

LineList SplitFileLines(std::string_view bytes)
{
    LineList lines;
    // The lines' bytes are at most the text's.
    lines.reserve(0, bytes.size());
    std::size_t pos = 0;
    const std::size_t size = bytes.size();
    while (pos < size && bytes[pos] != '\0') {
        const std::size_t start = pos;
        while (pos < size && !IsLineBreakByte(bytes[pos]) && bytes[pos] != '\0')
            ++pos;
        lines.push_back(bytes.substr(start, pos - start));
        if (pos < size)
            pos += LineBreakLength(bytes, pos);
    }
    return lines;
}

} // namespace bytrow
