#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "conversions/ByteImage.h"
#include "tests/support/BadValueRow.h"
#include "tests/support/NamedRow.h"

namespace bytrow::test {

namespace {

using namespace std::string_literals;

struct HexRow : NamedRow {
    std::string digits;
    std::optional<std::uint32_t> value;
};

class HexValueTest : public ::testing::TestWithParam<HexRow> {};

TEST_P(HexValueTest, ParsesOnlyPlainHexadecimalDigits)
{
    EXPECT_EQ(bytrow::HexValue(GetParam().digits), GetParam().value);
}

// The limit is on the value, not on the number of digits: 28 digits pass when 20 of them are
// leading zeros. 0FFFFFFF is the largest value that can take one more digit and stay within 32
// bits, and 10000000 the smallest that cannot, so both sides of an overflow check are covered.
INSTANTIATE_TEST_SUITE_P(Accepted, HexValueTest,
    ::testing::Values(HexRow{"Zero", "0", 0u},
        HexRow{"OneDigit", "F", 0xFu},
        HexRow{"TwoDigits", "55", 0x55u},
        HexRow{"LowerCase", "8b", 0x8Bu},
        HexRow{"MixedCase", "aBcDeF", 0xABCDEFu},
        HexRow{"EightDigits", "12345678", 0x12345678u},
        HexRow{"LargestValue", "FFFFFFFF", 0xFFFFFFFFu},
        HexRow{"LargestBeforeTheLastDigit", "0FFFFFFF", 0x0FFFFFFFu},
        HexRow{"SmallestEightDigitValue", "10000000", 0x10000000u},
        HexRow{"LeadingZerosAreFree", "00000000FF", 0xFFu},
        HexRow{"ManyLeadingZeros", "00000000000000000000FFFFFFFF", 0xFFFFFFFFu},
        HexRow{"OnlyZeros", "0000000000000", 0u}),
    RowName);

// Refused digits that no memo line can hold, or that a blank line would
// give; the byte image skips blank lines before asking for a value.
INSTANTIATE_TEST_SUITE_P(Refused, HexValueTest,
    ::testing::Values(HexRow{"NothingAfterTheDollar", "", std::nullopt},
        HexRow{"OnlyABlank", " ", std::nullopt},
        HexRow{"LineBreakInside", "55\r\n8B", std::nullopt}),
    RowName);

// Every line that stops "Sqve B.bin" is refused here first.
class HexValueOfABadLineTest : public ::testing::TestWithParam<BadValueRow> {};

TEST_P(HexValueOfABadLineTest, IsNoValue)
{
    // Compared with nullopt, not 0, since 0 is the value of a good line.
    EXPECT_EQ(bytrow::HexValue(GetParam().line), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(BadValues, HexValueOfABadLineTest, ::testing::ValuesIn(BadValueRows()), RowName);

TEST(HexValue, AcceptsExactlyTheTwentyTwoDigitBytes)
{
    const std::string digits = "0123456789ABCDEFabcdef";
    for (int b = 0; b <= 0xFF; ++b) {
        SCOPED_TRACE(b);
        const char c = static_cast<char>(b);
        // The string is built with a length, so byte 0 is tested as one NUL and not as an empty
        // string; find does not count the NUL that closes digits.
        EXPECT_EQ(bytrow::HexValue(std::string(1, c)).has_value(), digits.find(c) != std::string::npos);
    }
}

} // namespace

} // namespace bytrow::test
