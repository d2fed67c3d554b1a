#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/LiteralRows.h"
#include "conversions/RowSink.h"
#include "tests/conversions/ScriptedLineSource.h"
#include "tests/support/NamedRow.h"
#include "tests/support/NumberedLines.h"
#include "tests/support/TestFiles.h"

namespace bytrow::test {

namespace {

using bytrow::LineList;
using namespace std::string_literals;

// ---- How many items go into which row ---------------------------------------

struct RowCountRow : NamedRow {
    std::size_t lines;
    // Items expected in each row, in row order. It is empty for zero lines, so not even an empty
    // row may come out then.
    std::vector<std::size_t> itemsPerRow;
};

class LiteralRowCountTest : public ::testing::TestWithParam<RowCountRow> {};

TEST_P(LiteralRowCountTest, FillsRowsOfSixteenInOrder)
{
    const LineList lines = NumberedLines(GetParam().lines);
    const LineList rows = bytrow::BuildLiteralRows(lines);

    std::vector<std::size_t> itemsPerRow;
    for (const auto& row : rows)
        itemsPerRow.push_back(static_cast<std::size_t>(std::count(row.begin(), row.end(), ',')));
    EXPECT_EQ(itemsPerRow, GetParam().itemsPerRow);

    std::string items;
    for (const auto& line : lines)
        items += "0x" + std::string(line) + ",";
    EXPECT_EQ(std::accumulate(rows.begin(), rows.end(), std::string(),
                  [](std::string all, std::string_view row) { return all.append(row); }),
        items);
}

INSTANTIATE_TEST_SUITE_P(LineCounts, LiteralRowCountTest,
    ::testing::Values(RowCountRow{"None", 0, {}},
        RowCountRow{"One", 1, {1}},
        RowCountRow{"Fifteen", 15, {15}},
        RowCountRow{"Sixteen", 16, {16}},
        RowCountRow{"Seventeen", 17, {16, 1}},
        RowCountRow{"ThirtyOne", 31, {16, 15}},
        RowCountRow{"ThirtyTwo", 32, {16, 16}},
        RowCountRow{"ThirtyThree", 33, {16, 16, 1}}),
    RowName);

TEST(BuildLiteralRows, ThreeValuesGiveOneRow)
{
    EXPECT_EQ(bytrow::BuildLiteralRows({"55", "8B", "EC"}), LineList{"0x55,0x8B,0xEC,"});
}

TEST(BuildLiteralRows, SeventeenValuesGiveAFullRowAndARowOfOne)
{
    EXPECT_EQ(bytrow::BuildLiteralRows(NumberedLines(17)),
        (LineList{"0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07,"
                  "0x08,0x09,0x0A,0x0B,0x0C,0x0D,0x0E,0x0F,",
            "0x10,"}));
}

TEST(BuildLiteralRows, BlankLinesStillFillTheRow)
{
    // A blank line takes a place in the row as "0x,"; it is not skipped as in the byte image.
    const LineList lines(16, "");
    EXPECT_EQ(bytrow::BuildLiteralRows(lines), LineList{"0x,0x,0x,0x,0x,0x,0x,0x,0x,0x,0x,0x,0x,0x,0x,0x,"});
}

// ---- What one line turns into -------------------------------------------

struct ItemRow : NamedRow {
    std::string line;
    std::string item;
};

class LiteralItemTest : public ::testing::TestWithParam<ItemRow> {};

TEST_P(LiteralItemTest, IsZeroXTrimmedLineComma)
{
    EXPECT_EQ(bytrow::BuildLiteralRows({GetParam().line}), LineList{GetParam().item});
}

// Bytes up to 0x20 are cut at the two ends only. In ControlBytesTrimmed the leading NUL, 0x01 and
// 0x1F go, but the CR LF stays because 0x7F stands after it. The literal is split before "55" so
// that the escape \x1F does not take in those digits, and the s suffix keeps the leading NUL from
// ending the string.
INSTANTIATE_TEST_SUITE_P(Lines, LiteralItemTest,
    ::testing::Values(ItemRow{"Plain", "55", "0x55,"},
        ItemRow{"Empty", "", "0x,"},
        ItemRow{"Blank", "  ", "0x,"},
        ItemRow{"TabAndSpacesTrimmed", "\t55  ", "0x55,"},
        ItemRow{"ControlBytesTrimmed",
            "\0\x01\x1F"
            "55\r\n\x7F"s,
            "0x55\r\n\x7F,"},
        ItemRow{"InsideStays", " 5 \t5 ", "0x5 \t5,"},
        ItemRow{"NotValidated", "zz", "0xzz,"},
        ItemRow{"PrefixNotRecognised", "0x55", "0x0x55,"},
        ItemRow{"LongText", "DEADBEEF00", "0xDEADBEEF00,"},
        ItemRow{"HighBytesStay", " \x80\xFF ", "0x\x80\xFF,"}),
    RowName);

TEST(BuildLiteralRows, CarriesEveryByteAbove0x20AndTrimsEveryOther)
{
    for (int b = 0; b <= 0xFF; ++b) {
        SCOPED_TRACE(b);
        const std::string line(1, static_cast<char>(b));
        // Compared as an int, so the sign of char plays no part: 0x20 gives "0x,", 0x21 gives
        // "0x!,".
        const std::string item = b <= 0x20 ? "0x," : "0x" + line + ",";
        EXPECT_EQ(bytrow::BuildLiteralRows({line}), LineList{item});
    }
}

TEST(BuildLiteralRows, CarriesEveryByteInsideALine)
{
    // The "5" at each end shields the control bytes from trimming, so all 256 values have to come
    // through.
    const std::string line = "5" + AllByteValues() + "5";
    EXPECT_EQ(bytrow::BuildLiteralRows({line}), LineList{"0x" + line + ","});
}

// ---- The "-->>" command over a line source ------------------------------------

// Records the batches of rows and the room asked for.
class RecordedRows : public bytrow::RowSink {
public:
    void MakeRoom(std::size_t bytes) override { rooms.push_back(bytes); }
    void Append(const bytrow::LineBatch& rows) override { batches.push_back(bytrow::Strings(rows)); }

    LineList All() const
    {
        LineList all;
        for (const auto& batch : batches)
            for (const std::string_view row : batch)
                all.push_back(row);
        return all;
    }

    std::vector<std::size_t> rooms;
    std::vector<LineList> batches;
};

// The bytes of rows with a CR LF after each.
std::size_t RowBytes(const LineList& rows)
{
    return std::accumulate(rows.begin(), rows.end(), std::size_t{0},
        [](std::size_t sum, std::string_view row) { return sum + row.size() + 2; });
}

TEST(AppendLiteralRows, HandsOverTheRowsOfAllLinesInWholeRowBatches)
{
    // 10,000 lines make 625 full rows, which must be enough for more than one batch.
    const LineList lines = NumberedLines(10'000);
    ScriptedLineSource source(lines);
    RecordedRows rows;
    bytrow::AppendLiteralRows(source, rows);
    EXPECT_EQ(rows.All(), bytrow::BuildLiteralRows(lines));
    EXPECT_EQ(source.countCalls, 1);
    ASSERT_GT(rows.batches.size(), 1u);
    // Only the last batch may end in a short row.
    for (std::size_t i = 0; i + 1 < rows.batches.size(); ++i)
        for (const auto& row : rows.batches[i])
            EXPECT_EQ(std::count(row.begin(), row.end(), ','), 16);
}

TEST(AppendLiteralRows, AsksOnceForRoomForAllTheRows)
{
    const LineList lines = NumberedLines(10'000);
    ScriptedLineSource source(lines);
    RecordedRows rows;
    bytrow::AppendLiteralRows(source, rows);
    ASSERT_EQ(rows.rooms.size(), 1u);
    EXPECT_EQ(rows.rooms[0], RowBytes(bytrow::BuildLiteralRows(lines)));
}

// Long lines first and short ones after them: the room judged by the first
// batch stays within what the lines' bytes allow.
class FewBytes : public ScriptedLineSource {
public:
    using ScriptedLineSource::ScriptedLineSource;
    std::size_t MostBytes() override
    {
        return std::accumulate(lines.begin(), lines.end(), std::size_t{0},
            [](std::size_t sum, std::string_view line) { return sum + line.size(); });
    }
};

TEST(AppendLiteralRows, RoomStaysWithinWhatTheLinesCanMake)
{
    // 5,000 lines of 4,000 bytes hold 20,000,000 bytes and the other 995,000 lines are empty. An
    // estimate that took every line to be as long as the first ones would come to about
    // 4,000,000,000.
    LineList lines(5000, std::string(4000, 'A'));
    lines.resize(1'000'000, "");
    FewBytes source(lines);
    RecordedRows rows;
    bytrow::AppendLiteralRows(source, rows);
    ASSERT_EQ(rows.rooms.size(), 1u);
    // Each line adds at most its own bytes and three for "0x" and the comma, and each row two for
    // CR LF. The million lines make 62,500 rows and the bound allows 62,501, so the limit is
    // 23,125,002 bytes.
    EXPECT_LE(rows.rooms[0], source.MostBytes() + 3 * lines.size() + 2 * (lines.size() / 16 + 1));
    EXPECT_GE(rows.rooms[0], RowBytes(rows.All()));
}

TEST(AppendLiteralRows, NoLinesGiveNoRowsAndAskNoRoom)
{
    ScriptedLineSource source({});
    RecordedRows rows;
    bytrow::AppendLiteralRows(source, rows);
    EXPECT_TRUE(rows.All().empty());
    // MakeRoom must not be called at all here, not even with zero.
    EXPECT_TRUE(rows.rooms.empty());
}

} // namespace

} // namespace bytrow::test
