#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "conversions/LineBreak.h"
#include "tests/support/NamedRow.h"

namespace bytrow::test {

namespace {

using namespace std::string_literals;

// The count a byte at a time.
std::size_t WalkedCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += IsLineBreakByte(c) ? 1 : 0;
    return count;
}

// ---- Counting the CRs and LFs of a text --------------------------------------

struct CountRow : NamedRow {
    std::string text;
    std::size_t count = 0;
};

class CountLineBreakBytesTest : public ::testing::TestWithParam<CountRow> {};

TEST_P(CountLineBreakBytesTest, CountsEveryCrAndLf)
{
    EXPECT_EQ(CountLineBreakBytes(GetParam().text), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Texts, CountLineBreakBytesTest,
    ::testing::Values(CountRow{"Empty", "", 0}, CountRow{"LoneCr", "\r", 1}, CountRow{"LoneLf", "\n", 1},
        CountRow{"ShorterThanAWord", "0x55,\r\n", 2}, CountRow{"AWordOfBreaks", "\r\n\r\n\r\n\r\n", 8},
        CountRow{"RowsOfLiterals", "0x01,0x02,\r\n0x03,\r\n", 4},
        // The bytes one bit from CR or LF, and those whose low seven bits
        // are theirs.
        CountRow{"NearMisses", "\x0C\x0E\x0B\x09\x8D\x8A\x1D\x2A\x4D\x00\xFF\x7F"s, 0},
        CountRow{"BreaksAmongNearMisses", "\x8D\r\x8A\n\x0C\r\x0E\n\x00\r\xFF"s, 5}),
    RowName);

// Every byte value at every place of texts up to three words long, on a
// background of ordinary bytes and on one of line breaks: one byte that is or
// is not a break is counted wherever it stands in a word.
TEST(CountLineBreakBytes, IsTheWalkedCountForEveryByteAtEveryPlace)
{
    for (const char background : {'A', '\r', '\n', '\0', '\x8D'}) {
        for (std::size_t length = 1; length <= 24; ++length) {
            for (std::size_t at = 0; at < length; ++at) {
                for (int b = 0; b <= 0xFF; ++b) {
                    std::string text(length, background);
                    text[at] = static_cast<char>(b);
                    ASSERT_EQ(CountLineBreakBytes(text), WalkedCount(text))
                        << "length " << length << ", byte " << b << " at " << at << ", background "
                        << static_cast<int>(static_cast<unsigned char>(background));
                }
            }
        }
    }
}

// Two neighbouring bytes of every pair of values, inside a word and across
// two: no byte's test reaches its neighbour's.
TEST(CountLineBreakBytes, IsTheWalkedCountForEveryPairOfNeighbours)
{
    for (const std::size_t at : {std::size_t{3}, std::size_t{7}}) {
        std::string text(16, 'A');
        for (int first = 0; first <= 0xFF; ++first) {
            for (int second = 0; second <= 0xFF; ++second) {
                text[at] = static_cast<char>(first);
                text[at + 1] = static_cast<char>(second);
                ASSERT_EQ(CountLineBreakBytes(text), WalkedCount(text)) << first << ", " << second << " at " << at;
            }
        }
    }
}

} // namespace

} // namespace bytrow::test
