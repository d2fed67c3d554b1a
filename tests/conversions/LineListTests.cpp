#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/LineText.h"
#include "tests/support/NamedRow.h"
#include "tests/support/TestFiles.h"

namespace bytrow::test {

namespace {

using bytrow::LineList;
using namespace std::string_literals;

// ---- The list itself --------------------------------------------------------

// An item of `size` bytes, each byte value in turn from `first` on: NUL, CR,
// LF and the high bytes among them.
std::string ItemOf(std::size_t size, std::size_t first)
{
    std::string item(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        item[i] = static_cast<char>((first + i) & 0xFF);
    return item;
}

TEST(LineList, KeepsItemsOfEveryLengthAndByteAsTheyCame)
{
    // Each length around the ways a short item is copied, many times over,
    // so that the block grows under them.
    std::vector<std::string> items;
    for (std::size_t round = 0; round < 50; ++round)
        for (std::size_t size = 0; size <= 40; ++size)
            items.push_back(ItemOf(size, round * 41 + size));
    LineList lines;
    for (const std::string& item : items)
        lines.push_back(item);
    ASSERT_EQ(lines.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        ASSERT_EQ(lines[i], items[i]) << "item " << i;
    EXPECT_EQ(LineList(items.begin(), items.end()), lines);
}

struct UnequalListsRow : NamedRow {
    LineList a;
    LineList b;
};

class UnequalListsTest : public ::testing::TestWithParam<UnequalListsRow> {};

TEST_P(UnequalListsTest, DifferWhereTheirItemsEnd)
{
    EXPECT_FALSE(GetParam().a == GetParam().b);
    EXPECT_FALSE(GetParam().b == GetParam().a);
}

INSTANTIATE_TEST_SUITE_P(Lists, UnequalListsTest,
    ::testing::Values(UnequalListsRow{"SameBytesCutElsewhere", {"ab", "c"}, {"a", "bc"}},
        UnequalListsRow{"EmptyItemAndNoItem", {""}, {}},
        UnequalListsRow{"OneEmptyItemMore", {"", ""}, {""}},
        UnequalListsRow{"ByteAfterNul", {"A\0B"s}, {"A\0C"s}},
        UnequalListsRow{"EmptyItemMovedOn", {"", "A"}, {"A", ""}}),
    RowName);

TEST(LineList, TakesAnItemOfItsOwnWhileItGrows)
{
    LineList lines{std::string(100, 'x')};
    for (int i = 0; i < 20; ++i)
        lines.push_back(lines.back());
    EXPECT_EQ(lines, LineList(21, std::string(100, 'x')));
}

TEST(LineList, ResizedKeepsItsFirstItemsAndWritesOnAfterThem)
{
    LineList lines{"AA", "BBB", "C"};
    lines.resize(1);
    EXPECT_EQ(lines, LineList{"AA"});
    lines.push_back("DD");
    lines.resize(4, "E");
    EXPECT_EQ(lines, (LineList{"AA", "DD", "E", "E"}));
    lines.resize(0);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(lines.Bytes(), 0u);
}

TEST(LineList, ReservedKeepsWhatItHolds)
{
    LineList lines{"AA", "", "\0B"s};
    lines.reserve(10, 1000);
    lines.push_back("C");
    EXPECT_EQ(lines, (LineList{"AA", "", "\0B"s, "C"}));
    EXPECT_EQ(lines.Bytes(), 5u);
}

TEST(LineList, CopiedIsItsOwnAndMovedFromIsEmpty)
{
    LineList lines{"AA", "", "B"};
    LineList copy = lines;
    copy.push_back("CC");
    EXPECT_EQ(lines, (LineList{"AA", "", "B"}));
    LineList moved = std::move(copy);
    EXPECT_EQ(moved, (LineList{"AA", "", "B", "CC"}));
    // A list moved from is empty, and takes items again.
    EXPECT_TRUE(copy.empty());
    copy.push_back("D");
    EXPECT_EQ(copy, LineList{"D"});
    copy = moved;
    EXPECT_EQ(copy, moved);
}

TEST(LineList, AppendedItemIsWrittenWhereItStands)
{
    LineList lines{"A"};
    char* const out = lines.Append(3);
    out[0] = '\r';
    out[1] = '\0';
    out[2] = '\xFF';
    lines.push_back("B");
    EXPECT_EQ(lines, (LineList{"A", "\r\0\xFF"s, "B"}));
    EXPECT_EQ(lines.Bytes(), 5u);
}

TEST(LineList, ReadsBetweenTwoPlacesOfItself)
{
    const LineList lines{"a", "b", "c", "d"};
    EXPECT_EQ(LineList(lines.begin() + 1, lines.end() - 1), (LineList{"b", "c"}));
    EXPECT_EQ(lines.end() - lines.begin(), 4);
    EXPECT_EQ(lines.begin()[3], "d");
}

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

// CR LF is one line end, while a CR or LF on its own is one too. So "AA\r\r\nBB" ends AA at the
// first CR and an empty line at the CR LF, and LF CR counts twice. A line end at the very end
// opens no further line. The first NUL ends the text: what follows it is dropped, and the line
// before it is kept unless it is empty.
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
    // The 253 bytes left go in twice, once closed by CR LF and once by the end of the text.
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

// An empty list gives no text, but one empty element gives a line end. An element with CR LF
// inside gives the same text as two elements, so the text alone does not tell the two lists apart.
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

// Bytes from 0x80 up stay, which needs an unsigned comparison: as a signed char they would be
// negative and fall below 0x20. Literals such as "\x7F" and "55" are written apart because a hex
// escape takes in all the hex digits that follow it.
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
        // The byte stands twice in front, once inside and once at the end. For a blank, "  5 5 "
        // has to give "5 5": both leading ones go, and the inner one stays.
        const std::string text = edge + edge + "5" + edge + "5" + edge;
        const std::string expected = b <= 0x20 ? "5" + edge + "5" : text;
        EXPECT_EQ(bytrow::Trimmed(text), expected);
    }
}

} // namespace

} // namespace bytrow::test
