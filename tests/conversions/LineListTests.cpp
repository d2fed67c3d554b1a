#include <string>

#include <gtest/gtest.h>

#include "conversions/LineText.h"
#include "tests/support/NamedRow.h"
#include "tests/support/TestFiles.h"

namespace bytrow::test {

namespace {

using bytrow::LineList;
using namespace std::string_literals;

// ---- Splitting bytes into file lines ---------------------------------------

struct FileLinesRow : NamedRow {
    std::string bytes;
    LineList lines;
};

class SplitFileLinesTest : public ::testing::TestWithParam<FileLinesRow> {};

TEST_P(SplitFileLinesTest, GivesTheLines)
{
    EXPECT_EQ(bytrow::SplitFileLines(GetParam().bytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, SplitFileLinesTest,
    ::testing::Values(FileLinesRow{"EmptyFile", "", {}},
        FileLinesRow{"LastLineWithoutBreak", "AA", {"AA"}},
        FileLinesRow{"CrLf", "AA\r\nBB\r\n", {"AA", "BB"}},
        FileLinesRow{"LoneCr", "AA\rBB\r", {"AA", "BB"}},
        FileLinesRow{"LoneLf", "AA\nBB\n", {"AA", "BB"}},
        FileLinesRow{"MixedEnds", "AA\r\nBB\rCC\nDD", {"AA", "BB", "CC", "DD"}},
        FileLinesRow{"LfCrIsTwoLineEnds", "AA\n\rBB", {"AA", "", "BB"}},
        FileLinesRow{"LfCrAtTheEnd", "AA\n\r", {"AA", ""}},
        FileLinesRow{"CrCrLf", "AA\r\r\nBB", {"AA", "", "BB"}},
        FileLinesRow{"EmptyLineBetween", "AA\r\n\r\nBB\r\n", {"AA", "", "BB"}},
        FileLinesRow{"OnlyALineEnd", "\r\n", {""}},
        FileLinesRow{"TwoLoneLf", "\n\n", {"", ""}},
        FileLinesRow{"NulEndsTheText", "AA\r\nBB\0CC\r\nDD"s, {"AA", "BB"}},
        FileLinesRow{"NulFirst", "\0AA\r\n"s, {}},
        FileLinesRow{"NulAfterCr", "AA\r\0BB"s, {"AA"}},
        FileLinesRow{"NulAfterLastLineEnd", "AA\r\n\0"s, {"AA"}},
        FileLinesRow{"BlanksAndTabsStay", " AA \t\r\n\tBB  ", {" AA \t", "\tBB  "}},
        FileLinesRow{"HighBytesStay", "\x80\xFF\r\n\xC3\xA9", {"\x80\xFF", "\xC3\xA9"}}),
    RowName);

TEST(SplitFileLines, CarriesEveryByteButLineEndsAndNul)
{
    std::string line;
    for (const char c : AllByteValues())
        if (c != '\r' && c != '\n' && c != '\0')
            line.push_back(c);
    EXPECT_EQ(bytrow::SplitFileLines(line + "\r\n" + line), (LineList{line, line}));
}

// ---- Text form of a line list -----------------------------------------------

struct TextFormRow : NamedRow {
    LineList lines;
    std::string text;
};

class TextFormTest : public ::testing::TestWithParam<TextFormRow> {};

TEST_P(TextFormTest, JoinsWithCrLfAfterEveryElement)
{
    EXPECT_EQ(bytrow::TextForm(GetParam().lines), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Lists, TextFormTest,
    ::testing::Values(TextFormRow{"EmptyList", {}, ""},
        TextFormRow{"OneEmptyElement", {""}, "\r\n"},
        TextFormRow{"TwoElements", {"AA", "BB"}, "AA\r\nBB\r\n"},
        TextFormRow{"EmptyElementBetween", {"AA", "", "BB"}, "AA\r\n\r\nBB\r\n"},
        TextFormRow{"ElementWithCrLfInside", {"AA\r\nBB"}, "AA\r\nBB\r\n"},
        TextFormRow{"NulInsideStays", {"A\0B"s}, "A\0B\r\n"s}),
    RowName);

TEST(TextForm, CarriesEveryByteValue)
{
    const std::string all = AllByteValues();
    EXPECT_EQ(bytrow::TextForm({all, all}), all + "\r\n" + all + "\r\n");
}

// ---- Trimmed ----------------------------------------------------------------

struct TrimmedRow : NamedRow {
    std::string text;
    std::string trimmed;
};

class TrimmedTest : public ::testing::TestWithParam<TrimmedRow> {};

TEST_P(TrimmedTest, DropsControlBytesAndBlanksAtBothEnds)
{
    EXPECT_EQ(bytrow::Trimmed(GetParam().text), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(Texts, TrimmedTest,
    ::testing::Values(TrimmedRow{"Empty", "", ""},
        TrimmedRow{"OnlyBlanks", "  ", ""},
        TrimmedRow{"OnlyControlBytes", "\0\x01\t\r\n\x1F "s, ""},
        TrimmedRow{"TabAndBlanks", "\t55  ", "55"},
        TrimmedRow{"NulAtBothEnds", "\0 55\0"s, "55"},
        TrimmedRow{"InsideStays", " 5 \t5 ", "5 \t5"},
        TrimmedRow{"NothingToTrim", "0x55", "0x55"},
        TrimmedRow{"DelStays",
            "\x7F"
            "55\x7F",
            "\x7F"
            "55\x7F"},
        TrimmedRow{"HighBytesAtTheEndsStay",
            " \x80"
            "55\xFF ",
            "\x80"
            "55\xFF"},
        TrimmedRow{"NoBreakSpaceStays",
            "\xA0"
            "55\xA0",
            "\xA0"
            "55\xA0"}),
    RowName);

TEST(Trimmed, DropsEveryByteUpTo0x20AndKeepsEveryOther)
{
    for (int b = 0; b <= 0xFF; ++b) {
        SCOPED_TRACE(b);
        const std::string edge(1, static_cast<char>(b));
        const std::string text = edge + edge + "5" + edge + "5" + edge;
        const std::string expected = b <= 0x20 ? "5" + edge + "5" : text;
        EXPECT_EQ(bytrow::Trimmed(text), expected);
    }
}

} // namespace

} // namespace bytrow::test
