#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/LineText.h"
#include "conversions/SourceSplitting.h"

// SourceTokensText makes the left memo's text in one pass; it must give
// exactly what the steps of "load A.txt" give one after the other.

namespace bytrow::test {

namespace {

using namespace std::string_literals;

std::string BySteps(std::string_view bytes)
{
    using namespace bytrow;
    return TextForm(SplitSourceText(TextForm(SplitFileLines(bytes))));
}

// Every text of up to `length` bytes drawn from `alphabet`, in turn.
template <class Check>
void ForEveryText(std::string_view alphabet, std::size_t length, Check check)
{
    std::string text;
    check(text);
    for (std::size_t size = 1; size <= length; ++size) {
        std::vector<std::size_t> digits(size, 0);
        text.assign(size, alphabet[0]);
        for (;;) {
            check(text);
            std::size_t i = 0;
            while (i < size && ++digits[i] == alphabet.size()) {
                digits[i] = 0;
                text[i] = alphabet[0];
                ++i;
            }
            if (i == size)
                break;
            text[i] = alphabet[digits[i]];
        }
    }
}

TEST(SourceTokensText, MatchesTheStepsOnEveryShortText)
{
    // Space, both line-end bytes, NUL, a value byte, and a blank that is not
    // a line end.
    ForEveryText(" \r\n\0A\t"s, 6, [](const std::string& text) {
        ASSERT_EQ(bytrow::SourceTokensText(text), BySteps(text)) << testing::PrintToString(text);
    });
}

TEST(SourceTokensText, MatchesTheStepsOnEveryByteValue)
{
    std::string text;
    for (int c = 0xFF; c >= 0; --c) {
        text.push_back(static_cast<char>(c));
        text += c % 3 == 0 ? " " : c % 3 == 1 ? "\r" : "\n";
    }
    EXPECT_EQ(bytrow::SourceTokensText(text), BySteps(text));
    EXPECT_EQ(bytrow::SourceTokensText(text.substr(1)), BySteps(text.substr(1)));
}

TEST(SourceTokensText, MatchesTheStepsOnAFileOfValues)
{
    std::string text;
    for (int i = 0; i < 4096; ++i) {
        text += "0123456789ABCDEF"[i % 16];
        text += "FEDCBA9876543210"[i % 7];
        text += i % 16 == 15 ? " \r\n" : " ";
    }
    EXPECT_EQ(bytrow::SourceTokensText(text), BySteps(text));
    text.pop_back();
    text.pop_back();
    text.pop_back();
    EXPECT_EQ(bytrow::SourceTokensText(text), BySteps(text));
}

// A big text is made a piece of a megabyte at a time: a line end, a CR LF
// pair or the last space at every place around the border of two pieces
// gives the same text as the steps, and the step runs between the pieces.
TEST(SourceTokensText, MatchesTheStepsAcrossItsPieces)
{
    constexpr std::size_t Mb = std::size_t{1} << 20;
    for (const std::string& at : {"\r\n"s, "\r"s, "\n"s, " "s, " \r\n"s, "\n\r"s, "\r\r\n"s, "\r\r"s}) {
        for (std::size_t border = Mb - 3; border <= Mb + 2; ++border) {
            std::string text(border, 'A');
            for (std::size_t i = 7; i < border; i += 13)
                text[i] = i % 2 ? ' ' : '\n';
            text += at + "BB CC\r\nDD";
            int steps = 0;
            // Compared as a whole: a report of the difference of two
            // megabyte strings would take gigabytes.
            ASSERT_TRUE(bytrow::SourceTokensText(text, [&] { ++steps; }) == BySteps(text))
                << testing::PrintToString(at) << " at " << border;
            EXPECT_GE(steps, 2);
        }
    }
    // One value of three megabytes after the last space goes in pieces too.
    const std::string single = "55 " + std::string(3 * Mb, 'B') + "\r\n";
    int steps = 0;
    EXPECT_EQ(bytrow::SourceTokensText(single, [&] { ++steps; }), BySteps(single));
    EXPECT_GE(steps, 3);
}

} // namespace

} // namespace bytrow::test
