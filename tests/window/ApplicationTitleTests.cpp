#include <string>

#include <gtest/gtest.h>

#include "app/ApplicationTitle.h"
#include "tests/support/NamedRow.h"

namespace bytrow::test {

namespace {

struct TitleRow : NamedRow {
    std::string path;
    std::string title;
};

class ApplicationTitleOf : public ::testing::TestWithParam<TitleRow> {};

TEST_P(ApplicationTitleOf, FileNameUpToItsFirstPeriodLowerCasedAfterTheFirstCharacter)
{
    EXPECT_EQ(ApplicationTitle(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Paths, ApplicationTitleOf,
    ::testing::Values(TitleRow{"TwoPeriods", "MyTool.Release.exe", "Mytool"},
        TitleRow{"InADirectory", "/usr/bin/Bytrow", "Bytrow"},
        TitleRow{"AllCapitals", "/opt/tools/BYTROW", "Bytrow"},
        TitleRow{"FirstLowerStays", "/home/u/build/app/bytrow", "bytrow"},
        TitleRow{"RelativePath", "./window_tests", "window_tests"},
        TitleRow{"PeriodInADirectory", "/a.b/c/Tool", "Tool"},
        TitleRow{"PeriodFirst", "/path/.hidden", ""},
        TitleRow{"EmptyPath", "", ""},
        TitleRow{"DirectoryOnly", "/path/to/", ""},
        TitleRow{"OneLetter", "X", "X"}),
    RowName);

// File names are UTF-8 on Linux whatever the locale says (Qt 6 reads and
// writes them so), so these rows hold in any environment.
INSTANTIATE_TEST_SUITE_P(Letters, ApplicationTitleOf,
    ::testing::Values(TitleRow{"CapitalOutsideAToZLowered", "ABC-\xC3\x84Z.bin", "Abc-\xC3\xA4z"},
        // A with diaeresis first stays a capital; the second is lowered.
        TitleRow{"FirstNonAsciiCapitalStays", "/opt/\xC3\x84RZ-\xC3\x84Z.bin", "\xC3\x84rz-\xC3\xA4z"},
        // Beta Upsilon Tau Rho Omicron Omega
        TitleRow{"GreekCapitals", "\xCE\x92\xCE\xA5\xCE\xA4\xCE\xA1\xCE\x9F\xCE\xA9",
            "\xCE\x92\xCF\x85\xCF\x84\xCF\x81\xCE\xBF\xCF\x89"},
        // Be A Short-I Te
        TitleRow{"CyrillicCapitals", "\xD0\x91\xD0\x90\xD0\x99\xD0\xA2.bin", "\xD0\x91\xD0\xB0\xD0\xB9\xD1\x82"},
        // U+10400 twice, a capital outside the basic plane: the first keeps
        // both of its UTF-16 halves, the second becomes U+10428.
        TitleRow{"FirstOutsideTheBasicPlane", "\xF0\x90\x90\x80\xF0\x90\x90\x80Z",
            "\xF0\x90\x90\x80\xF0\x90\x90\xA8z"}),
    RowName);

// Names that are no UTF-8, or that Qt does not give back byte for byte: every
// byte stays but those of A to Z after the first, even the bytes of a capital
// that could be read.
INSTANTIATE_TEST_SUITE_P(NotText, ApplicationTitleOf,
    ::testing::Values(TitleRow{"StrayByte", "\xC3\x84R\xFF\xC3\x84S.bin", "\xC3\x84r\xFF\xC3\x84s"},
        TitleRow{"CutCharacterBeforeThePeriod", "AB\xC3.bin", "Ab\xC3"},
        TitleRow{"CutCharacterAlone", "\xC3", "\xC3"},
        TitleRow{"EncodedSurrogate", "A\xED\xA0\x80Z", "A\xED\xA0\x80z"},
        TitleRow{"OverlongLetter", "A\xC1\x81Z", "A\xC1\x81z"},
        // Qt drops a byte order mark when it reads a name.
        TitleRow{"ByteOrderMarkFirst", "\xEF\xBB\xBF\xC3\x84RZ", "\xEF\xBB\xBF\xC3\x84rz"}),
    RowName);

} // namespace

} // namespace bytrow::test
