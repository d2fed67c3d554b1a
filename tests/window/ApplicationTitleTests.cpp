#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/ApplicationTitle.h"

namespace bytrow {

struct TitleCase {
    const char* name;
    std::string path;
    std::string title;
};

void PrintTo(const TitleCase& row, std::ostream* out)
{
    *out << row.name;
}

class ApplicationTitleOf : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleOf, FileNameUpToItsFirstPeriodLowerCasedAfterTheFirstCharacter)
{
    EXPECT_EQ(ApplicationTitle(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Paths, ApplicationTitleOf,
    ::testing::Values(
        TitleCase{"TwoPeriods", "MyTool.Release.exe", "Mytool"},
        TitleCase{"InADirectory", "/usr/bin/Bytrow", "Bytrow"},
        TitleCase{"AllCapitals", "/opt/tools/BYTROW", "Bytrow"},
        TitleCase{"FirstLowerStays", "/home/u/build/app/bytrow", "bytrow"},
        TitleCase{"RelativePath", "./window_tests", "window_tests"},
        TitleCase{"PeriodInADirectory", "/a.b/c/Tool", "Tool"},
        TitleCase{"PeriodFirst", "/path/.hidden", ""},
        TitleCase{"EmptyPath", "", ""},
        TitleCase{"DirectoryOnly", "/path/to/", ""},
        TitleCase{"OneLetter", "X", "X"},
        TitleCase{"NonAsciiBytesStay", "ABC-\xC3\x84Z.bin", "Abc-\xC3\x84z"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureTextCase {
    const char* name;
    std::string message;
    std::string text;
};

void PrintTo(const FailureTextCase& row, std::ostream* out)
{
    *out << row.name;
}

class FailureTextOf : public ::testing::TestWithParam<FailureTextCase> {};

TEST_P(FailureTextOf, PeriodAddedOnlyAfterALastByteAbovePeriod)
{
    EXPECT_EQ(FailureText(GetParam().message), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Messages, FailureTextOf,
    ::testing::Values(
        FailureTextCase{"Letter", "'$zz' is not a valid integer value", "'$zz' is not a valid integer value."},
        FailureTextCase{"ShortMessage", "Stream write error", "Stream write error."},
        FailureTextCase{"OsReason", "Cannot open file \"/t/a.txt\". No such file or directory",
                        "Cannot open file \"/t/a.txt\". No such file or directory."},
        FailureTextCase{"Period", "Ends in a period.", "Ends in a period."},
        FailureTextCase{"Blank", "Ends in a blank ", "Ends in a blank "},
        FailureTextCase{"Parenthesis", "Ends in a parenthesis (x)", "Ends in a parenthesis (x)"},
        FailureTextCase{"Dash", "Ends in a dash -", "Ends in a dash -"},
        FailureTextCase{"Comma", "Ends in a comma,", "Ends in a comma,"},
        FailureTextCase{"DoubleQuote", "Ends in a quote \"", "Ends in a quote \""},
        FailureTextCase{"SlashJustAbovePeriod", "Ends in a slash /", "Ends in a slash /."},
        FailureTextCase{"Digit", "Ends in a digit 0", "Ends in a digit 0."},
        FailureTextCase{"SingleQuote", "Ends in a quote '", "Ends in a quote '"},
        FailureTextCase{"HighByte", "Ends in a high byte \xE9", "Ends in a high byte \xE9."},
        FailureTextCase{"Nul", std::string("Ends in NUL\0", 12), std::string("Ends in NUL\0", 12)},
        FailureTextCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace bytrow
