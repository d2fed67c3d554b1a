/*
 * Checks how a DisplayLineMap cuts a text into the lines it displays, first without wrapping and
 * then with it. For wrapping, Build takes byte widths, a wrap width and a callback that says where
 * a line's later pieces start. The wrapping fixture answers that callback from a table and records
 * each question, so tests compare both the displayed lines and the questions asked. Its map lives
 * through a whole test, so pieces remembered from one Build affect what the next one asks.
 */
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/LineList.h"
#include "lineview/DisplayLineMap.h"
#include "tests/support/DisplayedLines.h"
#include "tests/support/LineBreakRow.h"
#include "tests/support/NamedRow.h"

using bytrow::DisplayLineMap;
using bytrow::LineList;
using bytrow::test::LineBreakRow;
using bytrow::test::LineBreakRows;
using bytrow::test::NamedRow;
using bytrow::test::RowName;

namespace {

// Every displayed line of the map, as Line gives them.
LineList Displayed(const DisplayLineMap& map)
{
    return bytrow::test::EachLine(map.Count(), [&](std::size_t j) { return map.Line(j); });
}

// Every byte one pixel wide.
DisplayLineMap::ByteWidths UnitWidths()
{
    DisplayLineMap::ByteWidths widths;
    // With each byte one wide, a line's width is its byte count, so four bytes reach a wrap width
    // of 4.
    widths.fill(1);
    return widths;
}

} // namespace

// ---------------------------------------------------------------------------
// The lines of a text, shown whole. The memo runs the same rows.

class DisplayLineMapSplitTest : public testing::TestWithParam<LineBreakRow> {};

TEST_P(DisplayLineMapSplitTest, GivesTheLinesOfTheText)
{
    const LineBreakRow& row = GetParam();
    DisplayLineMap map;
    map.Build(row.text);
    EXPECT_EQ(Displayed(map), row.lines);
}

INSTANTIATE_TEST_SUITE_P(LineBreaks, DisplayLineMapSplitTest, testing::ValuesIn(LineBreakRows()), RowName);

TEST(DisplayLineMapLines, ALongLineIsReadUpToItsFirst4096Bytes)
{
    // One line is over the limit and one exactly at it. Only the text read by Line is cut:
    // LineRange still covers all 5000 bytes of the first.
    const std::string text = std::string(5000, 'a') + "\r\n" + std::string(4096, 'b');
    DisplayLineMap map;
    map.Build(text);
    ASSERT_EQ(map.Count(), 2u);
    EXPECT_EQ(map.Line(0), std::string(4096, 'a'));
    EXPECT_EQ(map.LineRange(0), DisplayLineMap::Range(0, 5000));
    EXPECT_EQ(map.Line(1), std::string(4096, 'b'));
}

TEST(DisplayLineMapLines, ALinePastTheEndReadsAsEmpty)
{
    DisplayLineMap map;
    map.Build("55\r\n8B\r\n");
    EXPECT_EQ(map.Line(2), "");
    // The range is (0, 0), not (8, 8): the final line break does not begin a third, empty line.
    EXPECT_EQ(map.LineRange(2), DisplayLineMap::Range(0, 0));
    LineList lines{"old"};
    map.ReadLines(1, 3, lines);
    EXPECT_EQ(lines, (LineList{"8B", "", ""}));
}

TEST(DisplayLineMapLines, AMapOfAnotherTextForgetsTheFirst)
{
    DisplayLineMap map;
    map.Build("aa\r\nbb\r\ncc");
    map.Build("dd");
    EXPECT_EQ(Displayed(map), (LineList{"dd"}));
    map.Build("");
    EXPECT_EQ(map.Count(), 0u);
}

// ---------------------------------------------------------------------------
// Lines that wrap.

// A memo that wraps: records what the map asks, and answers from a table by
// the bytes of the line.
class DisplayLineMapWrapTest : public testing::Test {
protected:
    struct Asked {
        std::size_t docLine;
        std::string line;
        bool operator==(const Asked&) const = default;
    };

    void Build(std::string_view text, std::size_t wrapWidth = 4)
    {
        // Only the questions of the latest Build are kept, while map_ keeps its remembered pieces.
        asked_.clear();
        map_.Build(text, UnitWidths(), wrapWidth, [&](std::size_t docLine, std::size_t start, std::size_t end) {
            const std::string line(text.substr(start, end - start));
            asked_.push_back({docLine, line});
            const auto answer = answers_.find(line);
            // A line missing from the table gets no starts and so shows in one piece.
            return answer != answers_.end() ? answer->second : std::vector<std::uint32_t>{};
        });
    }

    // Each answer lists the offsets, within the line, where the pieces after the first begin: {4,
    // 8} cuts ten bytes into 4, 4 and 2.
    std::map<std::string, std::vector<std::uint32_t>> answers_{
        {"aaaabbbb", {4}},
        {"ccccddddee", {4, 8}},
        {"abcd", {}},
    };
    std::vector<Asked> asked_;
    DisplayLineMap map_;
};

TEST_F(DisplayLineMapWrapTest, AWrappedLineShowsAsItsPieces)
{
    Build("1\r\naaaabbbb\r\n2\r\nccccddddee\r\nabcd\r\n3");
    EXPECT_EQ(Displayed(map_), (LineList{"1", "aaaa", "bbbb", "2", "cccc", "dddd", "ee", "abcd", "3"}));
    EXPECT_EQ(map_.LineRange(2), DisplayLineMap::Range(7, 11));
    // Only lines as wide as the wrap width or wider are measured.
    EXPECT_EQ(asked_, (std::vector<Asked>{{1, "aaaabbbb"}, {3, "ccccddddee"}, {4, "abcd"}}));
}

TEST_F(DisplayLineMapWrapTest, ALineIsMeasuredOnceForItsBytes)
{
    // The three lines differ only in place and line break, so one answer serves them all.
    const std::string text = "aaaabbbb\r\naaaabbbb\naaaabbbb";
    Build(text);
    EXPECT_EQ(Displayed(map_), (LineList{"aaaa", "bbbb", "aaaa", "bbbb", "aaaa", "bbbb"}));
    EXPECT_EQ(asked_, (std::vector<Asked>{{0, "aaaabbbb"}}));

    // Mapped again, even from another place, nothing is measured again;
    // only a line with new bytes is.
    const std::string edited = text + "\r\nccccddddee";
    Build(edited);
    EXPECT_EQ(map_.Count(), 9u);
    EXPECT_EQ(asked_, (std::vector<Asked>{{3, "ccccddddee"}}));

    // After a change of width everything is measured anew.
    map_.ForgetPieces();
    Build(edited);
    EXPECT_EQ(asked_, (std::vector<Asked>{{0, "aaaabbbb"}, {3, "ccccddddee"}}));
}

TEST_F(DisplayLineMapWrapTest, OnlyTheLinesOfTheLastTextAreRemembered)
{
    Build("aaaabbbb");
    Build("abcd");
    // The Build of "abcd" dropped the pieces of "aaaabbbb", so they are asked for again.
    Build("aaaabbbb");
    EXPECT_EQ(asked_, (std::vector<Asked>{{0, "aaaabbbb"}}));
}

TEST_F(DisplayLineMapWrapTest, AMapWhoseMeasuringFailedShowsNothing)
{
    // Leaves four displayed lines behind, none of which may show once the next Build fails.
    Build("aaaabbbb\r\n1\r\n2");
    const std::string text = "1\r\nccccddddee\r\n2";
    // The line "1" is too narrow to be measured, so the throw comes at the second line; even the
    // line before it must not show.
    EXPECT_THROW(map_.Build(text, UnitWidths(), 4,
                     [](std::size_t, std::size_t, std::size_t) -> std::vector<std::uint32_t> {
                         throw std::runtime_error("measuring failed");
                     }),
        std::runtime_error);
    EXPECT_EQ(map_.Count(), 0u);
    EXPECT_EQ(map_.Line(1), "");

    Build(text);
    EXPECT_EQ(Displayed(map_), (LineList{"1", "cccc", "dddd", "ee", "2"}));
}

struct UntrustedRow : NamedRow {
    std::vector<std::uint32_t> answer;
    LineList lines;
};

class DisplayLineMapUntrustedTest : public DisplayLineMapWrapTest, public testing::WithParamInterface<UntrustedRow> {};

TEST_P(DisplayLineMapUntrustedTest, PiecesEndAtTheFirstStartThatDoesNotFit)
{
    // Must be set before Build, which looks the answer up. The line "z" after it shows that a bad
    // answer leaves the next line alone.
    answers_["abcdefgh"] = GetParam().answer;
    Build("abcdefgh\r\nz");
    EXPECT_EQ(Displayed(map_), GetParam().lines);
}

// A start fits if it lies past the previous one and before the line's end at 8. In {2, 2, 6} the
// second 2 ends the list, so the 6 is ignored too and "cdefgh" stays whole.
INSTANTIATE_TEST_SUITE_P(Answers, DisplayLineMapUntrustedTest,
    testing::Values(UntrustedRow{"AtTheLineStart", {0, 4}, {"abcdefgh", "z"}},
        UntrustedRow{"AtTheLineEnd", {4, 8}, {"abcd", "efgh", "z"}},
        UntrustedRow{"PastTheLine", {9}, {"abcdefgh", "z"}},
        UntrustedRow{"Repeated", {2, 2, 6}, {"ab", "cdefgh", "z"}},
        UntrustedRow{"GoingBack", {6, 2}, {"abcdef", "gh", "z"}},
        UntrustedRow{"EveryByte", {1, 2, 3, 4, 5, 6, 7}, {"a", "b", "c", "d", "e", "f", "g", "h", "z"}}),
    RowName);

// Whether any line can wrap, asked before a memo decides to wrap at all: the
// same lines as those Build measures.
struct CanWrapRow : NamedRow {
    std::string text;
    bool canWrap;
};

class DisplayLineMapCanWrapTest : public DisplayLineMapWrapTest, public testing::WithParamInterface<CanWrapRow> {};

TEST_P(DisplayLineMapCanWrapTest, WhenBuildWouldMeasureALine)
{
    const CanWrapRow& row = GetParam();
    // The 4 must match the default wrap width of the fixture's Build, or the two checks would
    // speak of different widths.
    EXPECT_EQ(DisplayLineMap::AnyLineCanWrap(row.text, UnitWidths(), 4), row.canWrap);
    Build(row.text);
    EXPECT_EQ(!asked_.empty(), row.canWrap);
}

INSTANTIATE_TEST_SUITE_P(Texts, DisplayLineMapCanWrapTest,
    testing::Values(CanWrapRow{"Empty", "", false},
        CanWrapRow{"ShortLines", "abc\r\nab\r\na", false},
        // Line breaks count for no width, whichever they are.
        CanWrapRow{"BreaksOfEveryKind", "abc\r\nabc\rabc\nabc\r\n\r\n", false},
        CanWrapRow{"AsWideAsTheWidth", "ab\r\nabcd\r\nab", true},
        CanWrapRow{"LastLineWithoutBreak", "ab\r\nab\r\nabcde", true},
        CanWrapRow{"FirstLine", "abcdefgh\r\nab", true}),
    RowName);
