#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/LineText.h"
#include "conversions/SourceSplitting.h"
#include "conversions/SourceTokensWriter.h"

// SourceTokensText makes the left memo's text in one pass; it must give
// exactly what the steps of "load A.txt" give one after the other. The
// writer under it makes the same text of the bytes cut into pieces anywhere,
// counted first or not.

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

// The writer given the pieces of `text` cut at `cuts` (in order), counted
// first where `counted` says so.
std::string Written(std::string_view text, const std::vector<std::size_t>& cuts, bool counted)
{
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        pieces.push_back(text.substr(from, cut - from));
        from = cut;
    }
    pieces.push_back(text.substr(from));
    bytrow::SourceTokensWriter writer;
    if (counted) {
        for (const std::string_view piece : pieces)
            writer.Count(piece);
        writer.Reserve(0);
    }
    for (const std::string_view piece : pieces)
        writer.Write(piece);
    return writer.Finish();
}

TEST(SourceTokensWriter, GivesTheTextOfEveryShortTextCutInTwoOrThreeAnywhere)
{
    ForEveryText(" \r\n\0A\t"s, 5, [](const std::string& text) {
        const std::string whole = bytrow::SourceTokensText(text);
        for (const bool counted : {false, true}) {
            ASSERT_EQ(Written(text, {}, counted), whole) << testing::PrintToString(text);
            for (std::size_t first = 0; first <= text.size(); ++first) {
                ASSERT_EQ(Written(text, {first}, counted), whole)
                    << testing::PrintToString(text) << " cut at " << first;
                for (std::size_t second = first; second <= text.size(); ++second)
                    ASSERT_EQ(Written(text, {first, second}, counted), whole)
                        << testing::PrintToString(text) << " cut at " << first << " and " << second;
            }
        }
    });
}

TEST(SourceTokensWriter, CutIntoSingleBytesGivesTheSameText)
{
    const std::string text = "AA BB\r\nCC\r\n\r\n DD\rEE \n\rFF\r\n\t \r\n";
    std::vector<std::size_t> everyByte;
    for (std::size_t at = 1; at < text.size(); ++at)
        everyByte.push_back(at);
    EXPECT_EQ(Written(text, everyByte, false), bytrow::SourceTokensText(text));
    EXPECT_EQ(Written(text, everyByte, true), bytrow::SourceTokensText(text));
}

TEST(SourceTokensWriter, CountedRoomHoldsTheWholeText)
{
    // Every line break and space made CR LF, the CR LF pairs cut between
    // two pieces counted once, a last value without anything after it.
    const std::string text = std::string(40, 'A') + "\r" + "\n \r \n" + std::string(40, ' ') + "\r\n\rB";
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        bytrow::SourceTokensWriter writer;
        writer.Count(std::string_view(text).substr(0, cut));
        writer.Count(std::string_view(text).substr(cut));
        writer.Reserve(0);
        writer.Write(std::string_view(text).substr(0, cut));
        writer.Write(std::string_view(text).substr(cut));
        const std::string made = writer.Finish();
        EXPECT_EQ(made, bytrow::SourceTokensText(text)) << "cut at " << cut;
        // Room made once for all of it: never grown to twice the text.
        EXPECT_LT(made.capacity(), made.size() + 64) << "cut at " << cut;
    }
}

TEST(SourceTokensWriter, StartsAfreshAfterFinish)
{
    bytrow::SourceTokensWriter writer;
    writer.Write("AA BB\0CC"s);
    EXPECT_EQ(writer.Finish(), "AA\r\nBB\r\n");
    writer.Write("DD");
    EXPECT_EQ(writer.Finish(), "DD\r\n");
}

} // namespace

} // namespace bytrow::test
