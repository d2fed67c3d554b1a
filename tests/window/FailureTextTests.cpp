// The text of the failure box: the message, with a period added after it
// where its last byte is above the period.

#include <string>

#include <gtest/gtest.h>

#include "app/Dialogs.h"
#include "tests/support/NamedRow.h"

namespace bytrow::test {

namespace {

struct FailureTextRow : NamedRow {
    std::string message;
    std::string text;
};

class FailureTextOf : public ::testing::TestWithParam<FailureTextRow> {};

// Whole strings are compared, so a missing period, a doubled one or a lost byte each fail the row.
TEST_P(FailureTextOf, PeriodAddedOnlyAfterALastByteAbovePeriod)
{
    EXPECT_EQ(FailureText(GetParam().message), GetParam().text);
}

// The rows sit on both sides of the period, 0x2E: comma 0x2C and dash 0x2D gain nothing, slash
// 0x2F and digit 0x30 do. The byte 0xE9 counts as above only when compared unsigned; as a signed
// 8-bit char it is -23. The NUL row gives its length, 11 characters plus the NUL, because a plain
// literal would stop before the NUL and end in L, which takes a period. The empty message has no
// last byte to look at and stays empty.
INSTANTIATE_TEST_SUITE_P(Messages, FailureTextOf,
    ::testing::Values(
        FailureTextRow{"Letter", "'$zz' is not a valid integer value", "'$zz' is not a valid integer value."},
        FailureTextRow{"ShortMessage", "Stream write error", "Stream write error."},
        FailureTextRow{"OsReason", "Cannot open file \"/t/a.txt\". No such file or directory",
            "Cannot open file \"/t/a.txt\". No such file or directory."},
        FailureTextRow{"Period", "Ends in a period.", "Ends in a period."},
        FailureTextRow{"Blank", "Ends in a blank ", "Ends in a blank "},
        FailureTextRow{"Parenthesis", "Ends in a parenthesis (x)", "Ends in a parenthesis (x)"},
        FailureTextRow{"Dash", "Ends in a dash -", "Ends in a dash -"},
        FailureTextRow{"Comma", "Ends in a comma,", "Ends in a comma,"},
        FailureTextRow{"DoubleQuote", "Ends in a quote \"", "Ends in a quote \""},
        FailureTextRow{"SlashJustAbovePeriod", "Ends in a slash /", "Ends in a slash /."},
        FailureTextRow{"Digit", "Ends in a digit 0", "Ends in a digit 0."},
        FailureTextRow{"SingleQuote", "Ends in a quote '", "Ends in a quote '"},
        FailureTextRow{"HighByte", "Ends in a high byte \xE9", "Ends in a high byte \xE9."},
        FailureTextRow{"Nul", std::string("Ends in NUL\0", 12), std::string("Ends in NUL\0", 12)},
        FailureTextRow{"Empty", "", ""}),
    RowName);

} // namespace

} // namespace bytrow::test
