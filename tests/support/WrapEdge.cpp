/*
 * Grows a word greedily, byte by byte, measuring the row again from its start at each try.
 */
#include "tests/support/WrapEdge.h"

namespace bytrow::test {

std::int64_t RowWidth(const Advances& advances, std::string_view bytes)
{
    std::int64_t x = 0;
    for (const char c : bytes)
        x = advances.Next(x, static_cast<unsigned char>(c));
    return x;
}

std::optional<std::string> WordToTheEdge(const Advances& advances, std::int64_t wrapWidth, std::string_view after,
    char overflow)
{
    // A byte fits while its right edge stays left of the width.
    const auto fits = [&](const std::string& word) {
        return RowWidth(advances, word + std::string(after)) < wrapWidth;
    };
    char narrowest = 'a';
    for (int c = 0x21; c < 0x7F; ++c) {
        if (advances.Width(0, static_cast<unsigned char>(c)) < advances.Width(0, static_cast<unsigned char>(narrowest)))
            narrowest = static_cast<char>(c);
    }
    std::string word = "a";
    if (!fits(word))
        return std::nullopt;
    // The narrowest byte fills what 'a' leaves: with a width of 100, an empty `after`, 'a' 30 wide
    // and the narrowest 8, "aaa" reaches 90 and one more byte 98.
    for (const char filler : {'a', narrowest}) {
        while (fits(word + filler))
            word += filler;
    }
    // An `overflow` narrower than the gap still left would fit.
    if (RowWidth(advances, word + std::string(after) + overflow) < wrapWidth)
        return std::nullopt;
    return word;
}

} // namespace bytrow::test
