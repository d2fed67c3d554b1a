/*
 * Checks FindByte, which gives the index of the first matching byte in a view, or npos. A table
 * covers places on both sides of a sixteen-byte boundary, and a separate test moves the view's end
 * and start over one buffer to show that bytes outside it are not counted.
 */
#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "system/ByteSearch.h"
#include "tests/support/NamedRow.h"

namespace bytrow::test {

namespace {

using namespace std::string_literals;

constexpr std::size_t None = std::string_view::npos;

struct FindByteRow : NamedRow {
    // A string with its own length, since it may hold zero bytes; row literals with a zero inside
    // need the s suffix, or they would be cut there.
    std::string bytes;
    char byte;
    std::size_t at;
};

class FindByteTest : public ::testing::TestWithParam<FindByteRow> {};

TEST_P(FindByteTest, GivesWhereTheByteFirstStands)
{
    EXPECT_EQ(bytrow::FindByte(GetParam().bytes, GetParam().byte), GetParam().at);
}

// Around the sixteen bytes a search may look at in one go, and bytes that
// read as negative in a char.
INSTANTIATE_TEST_SUITE_P(Bytes, FindByteTest,
    ::testing::Values(FindByteRow{"Empty", "", '\0', None},
        FindByteRow{"NotThere", std::string(100, 'A'), '\0', None},
        FindByteRow{"First", "\0AB"s, '\0', 0},
        FindByteRow{"LastOfTheFirstSixteen", std::string(15, 'A') + '\0', '\0', 15},
        FindByteRow{"FirstAfterSixteen", std::string(16, 'A') + '\0', '\0', 16},
        FindByteRow{"InTheSecondSixteen", std::string(17, 'A') + '\0' + std::string(20, 'A'), '\0', 17},
        FindByteRow{"InTheTailAfterSixteen", std::string(20, 'A') + '\0' + "BB", '\0', 20},
        FindByteRow{"TheFirstOfTwo", std::string(40, 'A') + "\0A\0"s, '\0', 40},
        FindByteRow{"HighByte", std::string(33, 'A') + "\xFF\x80", '\x80', 34},
        FindByteRow{"AnotherByteValue", "AAAAAAAAAAAAAAAAAAAA BB", ' ', 20}),
    RowName);

TEST(FindByte, SeesOnlyTheBytesItIsGiven)
{
    // The only zero stands at index 40. Views of 0 to 40 bytes all end before it, so a search
    // reading past its end would give an index instead of None. From a start of 15 the zero is at
    // 25, and from 40 at 0.
    const std::string bytes = std::string(40, 'A') + '\0';
    for (std::size_t size = 0; size <= 40; ++size)
        EXPECT_EQ(bytrow::FindByte(std::string_view(bytes).substr(0, size), '\0'), None) << size;
    // Nor those before them: a search started anywhere in a block.
    for (std::size_t from = 0; from <= 40; ++from)
        EXPECT_EQ(bytrow::FindByte(std::string_view(bytes).substr(from), '\0'), 40 - from) << from;
}

} // namespace

} // namespace bytrow::test
