#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/LineText.h"
#include "conversions/LiteralRows.h"
#include "conversions/RowSink.h"
#include "tests/support/NamedRow.h"
#include "tests/support/StopRequested.h"
#include "textmodel/Advances.h"
#include "textmodel/DisplayLineSource.h"
#include "textmodel/TextModel.h"

namespace bytrow::test {

namespace {

// The rows "-->>" writes into a model, as TMemoRows hands them over without
// the memo: the room once, then each batch written straight into the text.
class ModelRows : public RowSink {
public:
    explicit ModelRows(TextModel& model) : model_(model) { model_.BeginAppend(); }
    void MakeRoom(std::size_t bytes) override { model_.Reserve(bytes); }
    void Append(const LineBatch& rows) override { model_.AppendLines(rows); }

private:
    TextModel& model_;
};

// The text the rows of `lines` (cut as a memo displays them) make after
// `before`, the way it was made before the rows were written in place: the
// rows as strings, joined with a CR LF after each, the last CR LF moved to
// the front after a text that ends without a line break.
std::string JoinedAfter(const std::string& before, const LineList& lines)
{
    LineList cut;
    for (const std::string_view line : lines)
        cut.push_back(line.substr(0, DisplayLineSource::LineLimit));
    std::string rows = TextForm(BuildLiteralRows(cut));
    const bool afterBreak = before.empty() || before.back() == '\r' || before.back() == '\n';
    if (!afterBreak && !rows.empty())
        std::rotate(rows.begin(), rows.end() - 2, rows.end());
    return before + rows;
}

std::string Lines(const LineList& lines)
{
    return TextForm(lines);
}

LineList Values(std::size_t count)
{
    LineList values;
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(std::to_string(i % 256));
    return values;
}

struct RowsRow : NamedRow {
    // Memo2's text before, and Memo1's lines.
    std::string before;
    LineList lines;
};

class RowsWrittenInPlace : public ::testing::TestWithParam<RowsRow> {};

TEST_P(RowsWrittenInPlace, AreTheJoinedRowsWithTheirLinesAndWidths)
{
    const RowsRow& row = GetParam();
    TextModel source;
    source.SetText(Lines(row.lines));
    TextModel model;
    model.SetLayout(Advances(), 0);
    model.SetText(row.before);
    model.CompleteLayout();
    {
        DisplayLineSource lines(source);
        ModelRows rows(model);
        AppendLiteralRows(lines, rows);
        model.EndAppend();
    }
    const std::string want = JoinedAfter(row.before, row.lines);
    // Compared whole; a long text is not printed.
    ASSERT_TRUE(model.Text() == want) << "the rows differ from the joined rows";
    // The lines and their widths as a model that is given the whole text
    // finds them.
    ASSERT_NO_THROW(model.CheckInvariants());
    TextModel whole;
    whole.SetLayout(Advances(), 0);
    whole.SetText(want);
    whole.CompleteLayout();
    model.CompleteLayout();
    ASSERT_EQ(model.TextLines(), whole.TextLines());
    for (std::size_t line = 0; line < whole.TextLines(); line += 1 + whole.TextLines() / 300) {
        ASSERT_EQ(model.LineStart(line), whole.LineStart(line)) << "line " << line;
        ASSERT_EQ(model.LineEnd(line), whole.LineEnd(line)) << "line " << line;
    }
    EXPECT_EQ(model.WidestRow(), whole.WidestRow());
    // One undo step brings back the text before.
    if (want != row.before) {
        model.Undo();
        EXPECT_EQ(model.Text(), row.before);
        ASSERT_NO_THROW(model.CheckInvariants());
    }
}

INSTANTIATE_TEST_SUITE_P(Memo2, RowsWrittenInPlace,
    ::testing::Values(RowsRow{"NoLines", "", {}}, RowsRow{"EmptyMemo2", "", Values(40)},
        RowsRow{"Memo2EndingWithoutBreak", "0x01,0x02,", Values(40)},
        RowsRow{"Memo2EndingWithCrLf", "0x01,\r\n", Values(17)},
        RowsRow{"Memo2EndingWithALoneCr", "0x01,\r", Values(16)},
        RowsRow{"Memo2EndingWithALoneLf", "0x01,\n", Values(15)}, RowsRow{"ManyBatches", "", Values(20'000)},
        RowsRow{"ManyBatchesAfterTextWithoutBreak", "x", Values(20'000)},
        RowsRow{"BlanksAroundTheValues", "",
            {" 1", "2\t", "\t 3 \x01", "", "   ",
                "\xA0"
                "4\xFF"}},
        RowsRow{"LongLines", "ab\r\n", {std::string(5000, '7'), "1", std::string(16'400, 'F')}}),
    RowName);

// The rows of a memo that wraps nothing but a CR or an LF in a line: such
// lines are read for their line breaks as any edit is.
TEST(RowsWrittenInPlace, LinesHoldingLineBreaksAreIndexedByTheirBytes)
{
    TextModel model;
    model.SetLayout(Advances(), 0);
    model.SetText("x");
    model.BeginAppend();
    model.AppendLines(LineList{"a\rb", "c\nd", "e\r\nf"});
    model.EndAppend();
    EXPECT_EQ(model.Text(), "x\r\na\rb\r\nc\nd\r\ne\r\nf");
    EXPECT_EQ(model.TextLines(), 7u);
    EXPECT_EQ(model.LineStart(6), model.Size() - 1);
    ASSERT_NO_THROW(model.CheckInvariants());
}

// Cancel after some of the batches: every row taken back, and the undo
// history as it was, its step to redo kept.
TEST(RowsWrittenInPlace, CancelMidWayTakesEveryRowBack)
{
    for (const std::string before : {"", "0x01,", "0x01,\r\n"}) {
        TextModel source;
        source.SetText(Lines(Values(20'000)));
        TextModel model;
        model.SetLayout(Advances(), 0);
        model.SetText(before);
        model.Replace(model.Size(), 0, "typed");
        model.Undo();
        const std::size_t undoSteps = model.UndoSteps();
        int batches = 0;
        {
            DisplayLineSource lines(source);
            ModelRows rows(model);
            EXPECT_THROW(AppendLiteralRows(lines, rows, StopAt{3, &batches}), StopRequested);
            EXPECT_NE(model.Text(), before);
            model.CancelAppend();
        }
        EXPECT_EQ(batches, 3);
        EXPECT_EQ(model.Text(), before);
        ASSERT_NO_THROW(model.CheckInvariants());
        EXPECT_EQ(model.UndoSteps(), undoSteps);
        ASSERT_TRUE(model.CanRedo());
        model.Redo();
        EXPECT_EQ(model.Text(), before + "typed");
    }
}

} // namespace

} // namespace bytrow::test
