#include "conversions/LineText.h"

#include "conversions/LineBreak.h"

namespace bytrow {

namespace {

constexpr bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

} // namespace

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

std::string_view Trimmed(std::string_view text)
{
    text = TrimmedEnd(text);
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    return text.substr(first);
}

std::string_view TrimmedEnd(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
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
