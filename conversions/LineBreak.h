#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The CRs and the LFs among eight bytes read at once, for a scan that looks
// at eight bytes a step: the bit 0x80 of byte i of `cr` is set where byte i
// from `at` on is a CR, of `lf` where it is an LF. The first byte is the
// lowest.
struct EightBreakBytes {
    std::uint64_t cr;
    std::uint64_t lf;
};

inline EightBreakBytes FindBreakBytes(const char* at)
{
    static_assert(std::endian::native == std::endian::little, "the first byte read is the lowest");
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7F;
    // 0x80 in each byte of `v` that is zero, in no other.
    const auto zeros = [](std::uint64_t v) { return ~(((v & low7) + low7) | v | low7); };
    return {zeros(word ^ (ones * '\r')), zeros(word ^ (ones * '\n'))};
}

// How many of `text`'s bytes are a CR or an LF, eight bytes at a time.
// Exact: the test of one byte carries nothing into the next.
inline std::size_t CountLineBreakBytes(std::string_view text)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    std::size_t count = 0;
    std::size_t at = 0;
    for (; text.size() - at >= sizeof(std::uint64_t); at += sizeof(std::uint64_t)) {
        const EightBreakBytes found = FindBreakBytes(text.data() + at);
        // The high bit of each byte found, summed into the top byte.
        count += static_cast<std::size_t>((((found.cr | found.lf) >> 7) * ones) >> 56);
    }
    for (; at < text.size(); ++at)
        count += IsLineBreakByte(text[at]) ? 1 : 0;
    return count;
}

} // namespace bytrow
