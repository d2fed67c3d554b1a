#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "conversions/ByteImage.h"
#include "tests/support/NamedRow.h"

namespace {

using bytrow::test::NamedRow;
using bytrow::test::RowName;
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

INSTANTIATE_TEST_SUITE_P(
    Accepted, HexValueTest,
    ::testing::Values(
        HexRow{"Zero", "0", 0u},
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

INSTANTIATE_TEST_SUITE_P(
    Refused, HexValueTest,
    ::testing::Values(
        HexRow{"NothingAfterTheDollar", "", std::nullopt},
        HexRow{"NineSignificantDigits", "100000000", std::nullopt},
        HexRow{"TenSignificantDigits", "1234567890", std::nullopt},
        HexRow{"OneAboveTheLargest", "FFFFFFFF0", std::nullopt},
        HexRow{"LeadingZerosThenNineDigits", "000123456789", std::nullopt},
        HexRow{"BlankBefore", " 55", std::nullopt},
        HexRow{"BlankAfter", "55 ", std::nullopt},
        HexRow{"BlankInside", "5 5", std::nullopt},
        HexRow{"TabBefore", "\t55", std::nullopt},
        HexRow{"OnlyABlank", " ", std::nullopt},
        HexRow{"CPrefix", "0x55", std::nullopt},
        HexRow{"UpperCPrefix", "0X55", std::nullopt},
        HexRow{"PlusSign", "+55", std::nullopt},
        HexRow{"MinusSign", "-55", std::nullopt},
        HexRow{"HSuffix", "55h", std::nullopt},
        HexRow{"SecondDollar", "$55", std::nullopt},
        HexRow{"LetterAfterF", "G", std::nullopt},
        HexRow{"LowerLetterAfterF", "5g", std::nullopt},
        HexRow{"Nul", "5\0"s, std::nullopt},
        HexRow{"LineBreakInside", "55\r\n8B", std::nullopt},
        HexRow{"HighByte", "5\xB5", std::nullopt}),
    RowName);

TEST(HexValue, AcceptsExactlyTheTwentyTwoDigitBytes)
{
    const std::string digits = "0123456789ABCDEFabcdef";
    for (int b = 0; b <= 0xFF; ++b) {
        SCOPED_TRACE(b);
        const char c = static_cast<char>(b);
        EXPECT_EQ(bytrow::HexValue(std::string(1, c)).has_value(), digits.find(c) != std::string::npos);
    }
}

} // namespace
