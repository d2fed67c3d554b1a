#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/NaiveRows.h"
#include "tests/support/NamedRow.h"
#include "textmodel/Advances.h"
#include "textmodel/TextModel.h"

namespace bytrow::test {

namespace {

// Every byte one pixel wide, 'W' ten, tab stops every four pixels.
Advances TestWidths()
{
    std::array<std::int32_t, 256> widths{};
    widths.fill(Advances::Unit);
    widths['W'] = 10 * Advances::Unit;
    widths['\t'] = 4 * Advances::Unit;
    return Advances(widths);
}

std::vector<std::string> Rows(TextModel& model)
{
    std::vector<std::string> rows;
    TextModel::Row row = model.RowAt(0);
    for (std::size_t r = 0; r < model.Rows(); ++r) {
        rows.push_back(model.Copy(row.start, row.end - row.start));
        row = model.NextRow(row);
    }
    return rows;
}

struct WrapRow : NamedRow {
    std::string text;
    int width; // pixels
    std::vector<std::string> rows;
};

class RowsAtAWidth : public ::testing::TestWithParam<WrapRow> {};

TEST_P(RowsAtAWidth, WrapAfterBlanksAndWhereTheyMust)
{
    TextModel model;
    model.SetLayout(TestWidths(), GetParam().width * Advances::Unit);
    model.SetText(GetParam().text);
    model.CompleteLayout();
    ASSERT_NO_THROW(model.CheckInvariants());
    EXPECT_EQ(Rows(model), GetParam().rows);
    // Each row on its own, as the memo paints it.
    for (std::size_t r = 0; r < GetParam().rows.size(); ++r) {
        const TextModel::Row row = model.RowAt(r);
        EXPECT_EQ(model.Copy(row.start, row.end - row.start), GetParam().rows[r]) << "row " << r;
    }
}

// A byte's right edge must stay left of the width: at 4 pixels a row holds
// three one-pixel bytes.
INSTANTIATE_TEST_SUITE_P(Texts, RowsAtAWidth,
    ::testing::Values(WrapRow{"FitsWhole", "abc", 4, {"abc"}},
        WrapRow{"EmptyText", "", 4, {""}},
        WrapRow{"EmptyLastLine", "abc\r\n", 4, {"abc", ""}},
        WrapRow{"AfterTheBlank", "aaaa bbbb", 6, {"aaaa ", "bbbb"}},
        WrapRow{"AfterTheLastBlankThatFits", "aa bb cc dd", 9, {"aa bb ", "cc dd"}},
        WrapRow{"AWordThatDoesNotFitAfterABlankThatDoes", "aa bb cc", 7, {"aa bb ", "cc"}},
        WrapRow{"AWordThatDoesNotFitAfterBlanksThatDo", "aa bb  cc", 8, {"aa bb  ", "cc"}},
        WrapRow{"AWordThatDoesNotFitAfterATabThatDoes", "a b\tc", 5, {"a b\t", "c"}},
        WrapRow{"ALetterThatDoesNotFitTakesItsWordDown", "aa bbb cc", 6, {"aa ", "bbb ", "cc"}},
        WrapRow{"WordWiderThanTheRowBreaksWhereItMust", "abcdefgh", 4, {"abc", "def", "gh"}},
        WrapRow{"BlanksPastTheWidthGoOnInTheNextRow", "ab      cd", 4, {"ab ", "   ", "  ", "cd"}},
        WrapRow{"ByteWiderThanTheRowStandsAlone", "aWa", 4, {"a", "W", "a"}},
        WrapRow{"WideByteLast", "aW", 4, {"a", "W"}},
        WrapRow{"TabToTheNextStopFromTheRowStart", "aaaaaa b\tc\tdd", 9, {"aaaaaa ", "b\tc\t", "dd"}},
        WrapRow{"EachLineOnItsOwn", "abcdef\r\nab\nabcd\rx", 4, {"abc", "def", "ab", "abc", "d", "x"}},
        WrapRow{"NoWidthNoWrapping", "abcdef abcdef", 0, {"abcdef abcdef"}}),
    RowName);

TEST(RowLayout, RowsFollowTheNaiveLayoutThroughEditsInALongLine)
{
    // One line of words, then one of digits without a blank, each edited
    // where its rows start, in their middle and at their ends.
    TextModel model;
    const Advances widths = TestWidths();
    model.SetLayout(widths, 23 * Advances::Unit);
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "DEAD BEEF " + std::to_string(i) + " ";
    text += "\r\n";
    for (int i = 0; i < 3000; ++i)
        text += std::to_string(i % 10) + (i % 7 == 0 ? "W" : "");
    model.SetText(text);
    model.CompleteLayout();
    for (const std::size_t pos : {0u, 1u, 5u, 22u, 23u, 10'000u, 29'000u, 30'000u, 31'000u}) {
        const std::size_t at = std::min(pos, model.Size());
        for (const std::string& bytes : {std::string("x"), std::string(" "), std::string("W W")}) {
            model.Replace(at, 0, bytes);
            text.insert(at, bytes);
            ASSERT_TRUE(model.LayoutDone());
            ASSERT_NO_THROW(model.CheckInvariants()) << "after " << bytes << " at " << at;
            const auto naive = NaiveRows(text, widths, 23 * Advances::Unit);
            std::vector<std::string> expected;
            for (const auto& [start, end] : naive)
                expected.push_back(text.substr(start, end - start));
            ASSERT_EQ(Rows(model), expected) << "after " << bytes << " at " << at;
        }
        model.Replace(at, 1, "");
        text.erase(at, 1);
    }
}

TEST(RowLayout, LinesNotLaidOutYetAreOneRowEach)
{
    TextModel model;
    model.SetLayout(TestWidths(), 4 * Advances::Unit);
    model.SetText("abcdef\r\nabcdef\r\nx");
    EXPECT_EQ(model.Rows(), 3u);
    EXPECT_EQ(model.DisplayLines(), 3u);
    model.CompleteLayout();
    EXPECT_EQ(model.Rows(), 5u);
}

TEST(RowLayout, ALongLineIsLaidOutInSlicesThatGiveTheSameRows)
{
    TextModel model;
    const Advances widths = TestWidths();
    model.SetLayout(widths, 50 * Advances::Unit);
    std::string text;
    for (int i = 0; i < 200'000; ++i)
        text += static_cast<char>('a' + i % 26) + std::string(i % 9 == 0 ? " " : "");
    model.SetText(text);
    int slices = 0;
    while (!model.AdvanceLayout(1000)) {
        ++slices;
        if (slices % 50 == 0) {
            ASSERT_NO_THROW(model.CheckInvariants()) << "slice " << slices;
        }
    }
    EXPECT_GT(slices, 100);
    EXPECT_EQ(model.Rows(), NaiveRows(text, widths, 50 * Advances::Unit).size());
}

TEST(RowLayout, EditBeyondItsBudgetLeavesTheRestForTheSlices)
{
    // An edit lays out at most a few bytes at once here: the line after it
    // is laid out again by the slices.
    TextModel model(100);
    const Advances widths = TestWidths();
    model.SetLayout(widths, 10 * Advances::Unit);
    std::string text = std::string(5000, '5') + "\r\n" + std::string(5000, '7');
    model.SetText(text);
    model.CompleteLayout();
    model.Replace(3, 0, "W");
    text.insert(3, "W");
    EXPECT_FALSE(model.LayoutDone());
    ASSERT_NO_THROW(model.CheckInvariants());
    model.CompleteLayout();
    ASSERT_NO_THROW(model.CheckInvariants());
    EXPECT_EQ(model.Rows(), NaiveRows(text, widths, 10 * Advances::Unit).size());
    EXPECT_EQ(model.RowAt(model.Rows() - 1).start, NaiveRows(text, widths, 10 * Advances::Unit).back().first);
}

TEST(RowLayout, BytesTooWideForAnyRowCountInASlice)
{
    // Every byte is wider than the memo, each one a row of its own: a slice
    // and an edit still lay out only about as many bytes as they may.
    const Advances widths = TestWidths();
    TextModel model(100);
    model.SetLayout(widths, Advances::Unit / 2);
    model.SetText(std::string(100'000, 'a'));
    EXPECT_FALSE(model.AdvanceLayout(10));
    EXPECT_LE(model.Rows(), 11u);
    model.CompleteLayout();
    EXPECT_EQ(model.Rows(), 100'000u);
    // A line break splits the line: both parts are laid out again.
    model.Replace(5, 0, "\r\n");
    EXPECT_FALSE(model.LayoutDone());
    model.CompleteLayout();
    EXPECT_EQ(model.Rows(), 100'000u);
}

TEST(RowLayout, AnEditThatPartsACrLfLaysOutTheLineAfterItAgain)
{
    // Taking away the LF of a CR LF and the first byte after it leaves as
    // many lines, but the wrapped line after the CR now starts a byte
    // earlier: its rows are laid out again, not taken over from before.
    TextModel model;
    model.SetLayout(TestWidths(), 3 * Advances::Unit);
    model.SetText("a\r\naa\tb\t");
    model.CompleteLayout();
    ASSERT_EQ(Rows(model), (std::vector<std::string>{"a", "aa", "\t", "b", "\t"}));
    model.Replace(2, 2, "");
    ASSERT_NO_THROW(model.CheckInvariants());
    EXPECT_EQ(Rows(model), (std::vector<std::string>{"a", "a", "\t", "b", "\t"}));
    // And a CR that meets an LF put in after it.
    model.Replace(2, 0, "\n");
    ASSERT_NO_THROW(model.CheckInvariants());
    EXPECT_EQ(Rows(model), (std::vector<std::string>{"a", "a", "\t", "b", "\t"}));
}

// Thousands of wrapped lines, kept in chunks: edits that add and take away
// lines, whole chunks of them, and lines put in where chunks meet, with
// the layout done and half done.
struct ChunkEdit {
    const char* name;
    // The edit starts `offset` bytes into this line; it takes away `removed`
    // bytes, or the next `removedLines` lines whole, and puts in `inserted`,
    // or the first `copied` bytes of the text.
    std::size_t line;
    std::size_t offset;
    std::size_t removed;
    std::size_t removedLines;
    std::string inserted;
    std::size_t copied;
};

class ManyWrappedLines : public ::testing::TestWithParam<bool> {};

TEST_P(ManyWrappedLines, FollowEditsAcrossTheirChunks)
{
    const bool laidOutFirst = GetParam();
    const Advances widths = TestWidths();
    const std::int64_t width = 10 * Advances::Unit;
    TextModel model(300);
    model.SetLayout(widths, width);
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "aaa bbb " + std::to_string(i) + (i % 3 == 0 ? " ccc ddd eee" : "") + "\r\n";
    model.SetText(text);
    if (laidOutFirst)
        model.CompleteLayout();
    else
        model.AdvanceLayout(20'000);
    const std::vector<ChunkEdit> edits{
        {"ALineBreakInAWrappedLine", 1000, 3, 0, 0, "\r\n", 0},
        {"ALineBreakTakenAway", 1000, 3, 2, 0, "", 0},
        {"AKeyInAWrappedLine", 256, 1, 0, 0, "W", 0},
        {"LinesWhereChunksMeet", 512, 0, 0, 0, "x y z w v u t s\r\nq r s t u v w x y\r\n", 0},
        {"AThousandLinesTakenAway", 700, 0, 0, 1000, "", 0},
        {"ManyLinesPutIn", 10, 2, 0, 0, "", 40'000},
        {"TheLastLines", 2990, 0, 0, 0, "ends here and there\r\n", 0},
    };
    for (const ChunkEdit& edit : edits) {
        const auto lines = NaiveRows(text, widths, 0);
        const std::size_t line = std::min(edit.line, lines.size() - 1);
        const std::size_t pos = std::min(lines[line].first + edit.offset, text.size());
        const std::size_t removed = edit.removedLines > 0
            ? lines[std::min(line + edit.removedLines, lines.size() - 1)].first - pos
            : edit.removed;
        const std::string inserted = edit.copied > 0 ? text.substr(0, edit.copied) : edit.inserted;
        model.Replace(pos, removed, inserted);
        text.replace(pos, removed, inserted);
        ASSERT_NO_THROW(model.CheckInvariants()) << edit.name;
        model.AdvanceLayout(5'000);
        ASSERT_NO_THROW(model.CheckInvariants()) << edit.name;
    }
    model.CompleteLayout();
    ASSERT_NO_THROW(model.CheckInvariants());
    const auto naive = NaiveRows(text, widths, width);
    ASSERT_EQ(model.Rows(), naive.size());
    TextModel::Row row = model.RowAt(0);
    for (std::size_t r = 0; r < naive.size(); ++r, row = model.NextRow(row)) {
        ASSERT_EQ(RowRange(row.start, row.end), naive[r]) << "row " << r;
        if (r % 97 == 0) {
            ASSERT_EQ(model.RowOf(row.start), r) << "row " << r;
            const TextModel::Row at = model.RowAt(r);
            ASSERT_EQ(RowRange(at.start, at.end), naive[r]) << "row " << r;
        }
    }
    model.Replace(0, model.Size(), "");
    ASSERT_NO_THROW(model.CheckInvariants());
    EXPECT_EQ(model.Rows(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ManyWrappedLines, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "LaidOut" : "HalfLaidOut"; });

TEST(RowLayout, RowOfAPlaceAtARowsEdge)
{
    TextModel model;
    model.SetLayout(TestWidths(), 4 * Advances::Unit);
    model.SetText("abcdef\r\nxy");
    model.CompleteLayout();
    // "abc" | "def" | "xy"
    EXPECT_EQ(model.RowOf(0), 0u);
    EXPECT_EQ(model.RowOf(3), 1u);
    EXPECT_EQ(model.RowOf(3, true), 0u) << "the end of the first row";
    EXPECT_EQ(model.RowOf(6), 1u);
    EXPECT_EQ(model.RowOf(6, true), 1u);
    EXPECT_EQ(model.RowOf(8), 2u);
    EXPECT_EQ(model.RowOf(10), 2u);
}

} // namespace

} // namespace bytrow::test
