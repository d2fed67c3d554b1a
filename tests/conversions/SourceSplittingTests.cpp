#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "conversions/EFOpenError.h"
#include "conversions/SourceSplitting.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/LoadRow.h"
#include "tests/support/NamedRow.h"
#include "tests/support/SystemTexts.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/TestFiles.h"

namespace bytrow::test {

namespace {

using bytrow::LineList;
using namespace std::string_literals;

// ---- Splitting a text at spaces -------------------------------------------

struct SplitRow : NamedRow {
    std::string text;
    // An empty string in the list is a token, made by a space with nothing before it; an empty
    // list means no token at all.
    LineList tokens;
};

class SplitSourceTextTest : public ::testing::TestWithParam<SplitRow> {};

TEST_P(SplitSourceTextTest, GivesTheTokens)
{
    EXPECT_EQ(bytrow::SplitSourceText(GetParam().text), GetParam().tokens);
}

// Each space ends a token, even an empty one, and a line break ends none. "AA \r\n \r\n" gives
// "AA" at the first space and "\r\n" at the second; the "\r\n" left over holds nothing above 0x20
// and is dropped. The NUL row needs the s suffix, or its text would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(Spaces, SplitSourceTextTest,
    ::testing::Values(SplitRow{"EmptyText", "", {}},
        SplitRow{"OnlyALineBreak", "\r\n", {}},
        SplitRow{"OnlyLineBreaks", "\r\n\r\n", {}},
        SplitRow{"SpaceAfterEveryValue", "55 8B EC \r\n", {"55", "8B", "EC"}},
        SplitRow{"TwoSpacesGiveAnEmptyToken", "AA  BB \r\n", {"AA", "", "BB"}},
        SplitRow{"OneSpace", " ", {""}},
        SplitRow{"TwoSpaces", "  ", {"", ""}},
        SplitRow{"LeadingSpace", " AA \r\n", {"", "AA"}},
        SplitRow{"LineBreakJoinsTwoValues", "AA BB\r\nCC DD \r\n", {"AA", "BB\r\nCC", "DD"}},
        SplitRow{"LineBreakAfterSpaceStartsTheNextToken", "AA \r\nBB \r\n", {"AA", "\r\nBB"}},
        SplitRow{"LineBreakAloneBetweenSpaces", "AA \r\n \r\n", {"AA", "\r\n"}},
        SplitRow{"TabsStayInside", "AA\tBB \t \r\n", {"AA\tBB", "\t"}},
        SplitRow{"NulStaysInside", "A\0B C \r\n"s, {"A\0B"s, "C"}},
        SplitRow{"HighBytesStay", "\x80\xFF \xC3\xA9 \r\n", {"\x80\xFF", "\xC3\xA9"}}),
    RowName);

// The last value is kept even without a space after it: what is left after the
// last space, less the bytes 0x00 to 0x20 at its end, is a token when anything
// remains. Blanks and control bytes alone there are no value.
INSTANTIATE_TEST_SUITE_P(LastValue, SplitSourceTextTest,
    ::testing::Values(SplitRow{"KeptBeforeCrLf", "55 8B EC\r\n", {"55", "8B", "EC"}},
        SplitRow{"KeptWithoutAnyLineBreak", "55 8B EC", {"55", "8B", "EC"}},
        SplitRow{"KeptBeforeLoneLf", "55 8B\n", {"55", "8B"}},
        SplitRow{"KeptBeforeLoneCr", "55 8B\r", {"55", "8B"}},
        SplitRow{"KeptBeforeSeveralLineBreaks", "55 8B\r\n\r\n", {"55", "8B"}},
        SplitRow{"OneValuePerLineIsOneToken", "55\r\n8B\r\nEC\r\n", {"55\r\n8B\r\nEC"}},
        SplitRow{"LineBreaksInsideStay", "AA\r\n\r\nBB", {"AA\r\n\r\nBB"}},
        SplitRow{"TextFormOfALoneCrFile", "AA\r\nBB \r\n", {"AA\r\nBB"}},
        SplitRow{"TrailingTabCut", "AA\t\r\n", {"AA"}},
        SplitRow{"BlankLinesAndTabAfterLastSpace", "55 8B \r\n\t\r\n", {"55", "8B"}},
        SplitRow{"ControlByteAloneIsNoValue", "AA \x01\r\n", {"AA"}},
        SplitRow{"EndOfFileByteAfterLastLine", "55 8B \r\n\x1A", {"55", "8B"}},
        SplitRow{"EndOfFileByteAfterLastValue", "55 8B\r\n\x1A", {"55", "8B"}},
        SplitRow{"NulAloneIsNoValue", "AA \0\r\n"s, {"AA"}},
        SplitRow{"ValueThenBlanks", "AA BB\t\x01\r\n\t\r\n", {"AA", "BB"}},
        SplitRow{"BlanksBeforeTheValueStay", "AA \t\r\nBB\r\n", {"AA", "\t\r\nBB"}},
        SplitRow{"HighByteIsAValue", "AA \xA0\r\n", {"AA", "\xA0"}},
        SplitRow{"TabAfterLineBreaksCut", "AA\r\n\t\r\n", {"AA"}}),
    RowName);

TEST(SplitSourceText, CarriesEveryByteButSpaceInsideOneToken)
{
    std::string token;
    for (const char c : AllByteValues())
        if (c != ' ')
            token.push_back(c);
    // The closing space ends the token and leaves nothing after it, so no further token appears.
    // In the doubled text the second token starts with NUL and other control bytes, which must
    // survive right after a space.
    EXPECT_EQ(bytrow::SplitSourceText(token + " "), LineList{token});
    EXPECT_EQ(bytrow::SplitSourceText(token + " " + token + " "), (LineList{token, token}));
}

TEST(SplitSourceText, CarriesEveryByteButSpaceAsATokenOfItsOwn)
{
    std::string text;
    LineList expected;
    for (const char c : AllByteValues()) {
        if (c == ' ')
            continue;
        text.push_back(c);
        // The space after each byte makes even a lone control byte a token; at the end of the text
        // without one, it would be dropped as no value.
        text.push_back(' ');
        // Built from a count and a character so that NUL becomes a string of one byte.
        expected.emplace_back(1, c);
    }
    EXPECT_EQ(bytrow::SplitSourceText(text), expected);
}

// ---- The whole "load A.txt" conversion through a real file -----------------

// The window's command runs the same rows (see LoadRows).

using LoadSourceTokensTest = TempDirTestWithParam<LoadRow>;

TEST_P(LoadSourceTokensTest, GivesTheTextOfTheLeftMemo)
{
    PutFile("a.txt", GetParam().file);
    EXPECT_EQ(bytrow::LoadSourceTokens("a.txt"), GetParam().memoText);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadSourceTokensTest, ::testing::ValuesIn(LoadRows()), RowName);

using LoadSourceTokens = TempDirTest;

TEST_F(LoadSourceTokens, CarriesEveryByteButLineEndsNulAndSpace)
{
    std::string token;
    // These four cannot pass unchanged: CR and LF end a line, nothing from a NUL on is kept, and a
    // space separates tokens.
    for (const char c : AllByteValues())
        if (c != '\r' && c != '\n' && c != '\0' && c != ' ')
            token.push_back(c);
    PutFile("a.txt", token + " " + token + "\r\n");
    EXPECT_EQ(bytrow::LoadSourceTokens("a.txt"), token + "\r\n" + token + "\r\n");
}

TEST_F(LoadSourceTokens, GivesTheSameTextTwice)
{
    PutFile("a.txt", "AA BB\r\nCC  DD\rEE\n");
    const std::string first = bytrow::LoadSourceTokens("a.txt");
    // The lone CR and LF first become CR LF. The tokens are then "AA", "BB\r\nCC", "" and
    // "DD\r\nEE", and each gets a CR LF, so the empty one shows as a blank line.
    EXPECT_EQ(first, "AA\r\nBB\r\nCC\r\n\r\nDD\r\nEE\r\n");
    EXPECT_EQ(bytrow::LoadSourceTokens("a.txt"), first);
}

TEST_F(LoadSourceTokens, LeavesTheFileAsItWas)
{
    // Mixed on purpose: the last line has no line end, so writing the normalised text back would
    // change the file.
    const std::string bytes = "55 8B\r\nEC";
    PutFile("a.txt", bytes);
    bytrow::LoadSourceTokens("a.txt");
    EXPECT_EQ(FileBytes("a.txt"), bytes);
}

// The file is read a megabyte at a time: a CR LF, a lone CR or LF, a space
// or the last value cut by the border of two reads gives the same text as
// the bytes read whole.
TEST_F(LoadSourceTokens, GivesTheSameTextAcrossItsReads)
{
    constexpr std::size_t Mb = std::size_t{1} << 20;
    for (const std::string& at : {"\r\n"s, "\r"s, " "s, " \r\n"s, "\n\r"s, "B\r\n"s, "\0"s}) {
        for (std::size_t border = Mb - 2; border <= Mb + 1; ++border) {
            std::string bytes(border, 'A');
            for (std::size_t i = 5; i < border; i += 11)
                bytes[i] = i % 3 ? ' ' : '\r';
            bytes += at + "CC DD";
            PutFile("a.txt", bytes);
            // Compared as a whole: a report of the difference of two
            // megabyte strings would take gigabytes.
            ASSERT_TRUE(bytrow::LoadSourceTokens("a.txt") == bytrow::SourceTokensText(bytes))
                << testing::PrintToString(at) << " at " << border;
        }
    }
}

TEST_F(LoadSourceTokens, MissingFileFails)
{
    // The message gives the absolute path although the call passes a relative name.
    ExpectFailure<bytrow::EFOpenError>([] { bytrow::LoadSourceTokens("a.txt"); },
        "Cannot open file \"" + PathText(Dir() / "a.txt") + "\". " + NoSuchFileText());
}

using LoadFileLines = TempDirTest;

TEST_F(LoadFileLines, SplitsTheFileIntoLines)
{
    // CR LF, a lone CR and a lone LF each end one line, so "\n\n" leaves an empty line between CC
    // and DD. The text stops at the NUL and EE is lost; the s suffix is what carries that NUL into
    // the file.
    PutFile("a.txt", "AA\r\nBB\rCC\n\nDD\0EE"s);
    EXPECT_EQ(bytrow::LoadFileLines("a.txt"), (LineList{"AA", "BB", "CC", "", "DD"}));
}

TEST_F(LoadFileLines, DirectoryFails)
{
    // The name exists here, so the failure comes from what it is and not from a missing entry.
    std::filesystem::create_directory("a.txt");
    ExpectFailure<bytrow::EFOpenError>([] { bytrow::LoadFileLines("a.txt"); },
        "Cannot open file \"" + PathText(Dir() / "a.txt") + "\". " + DirectoryAsFileText());
}

} // namespace

} // namespace bytrow::test
