// An edit that runs out of memory leaves the model as it was: its text, its
// lines, their widths and rows, and its history. Each edit is run again and
// again with the first, second, third... allocation failing, until it runs
// through without reaching the failing one; every run that fails must leave
// no trace.

#include <array>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/LineList.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/NamedRow.h"
#include "textmodel/Advances.h"
#include "textmodel/TextModel.h"

namespace bytrow::test {

namespace {

// Everything an edit may change, read back without changing it.
struct Seen {
    std::string text;
    std::vector<std::size_t> lineStarts;
    std::vector<std::pair<std::size_t, std::size_t>> rows;
    std::vector<std::int64_t> widths;
    std::int64_t widest = 0;
    bool laidOut = false;
    std::size_t laidOutTo = 0;
    std::size_t undoSteps = 0;
    std::size_t redoSteps = 0;
    std::size_t held = 0;
    bool operator==(const Seen&) const = default;
};

Seen See(const TextModel& model)
{
    Seen seen;
    seen.text = model.Text();
    for (std::size_t line = 0; line < model.TextLines(); ++line)
        seen.lineStarts.push_back(model.LineStart(line));
    TextModel::Row row = model.RowAt(0);
    for (std::size_t r = 0; r < model.Rows(); ++r, row = model.NextRow(row)) {
        seen.rows.emplace_back(row.start, row.end);
        seen.widths.push_back(model.RowWidth(row));
    }
    seen.widest = model.WidestRow();
    seen.laidOut = model.LayoutDone();
    seen.laidOutTo = model.LaidOutTo();
    seen.undoSteps = model.UndoSteps();
    seen.redoSteps = model.RedoSteps();
    seen.held = model.UndoHeldBytes();
    return seen;
}

// The texts Undo goes back through, then Redo forward again: what the
// history holds.
std::vector<std::string> HistoryOf(TextModel& model)
{
    std::vector<std::string> texts;
    std::size_t undone = 0;
    while (model.Undo()) {
        texts.push_back(model.Text());
        ++undone;
    }
    for (; undone > 0; --undone) {
        model.Redo();
        texts.push_back(model.Text());
    }
    return texts;
}

std::string Words(std::size_t size, std::size_t lineEvery)
{
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i)
        text += (i % lineEvery == lineEvery - 1) ? "\r\n" : "word" + std::to_string(i % 7) + " ";
    return text;
}

struct FailingEdit : NamedRow {
    // The model before the edit, made afresh for every run.
    std::function<void(TextModel&)> before;
    std::function<void(TextModel&)> edit;
    // A step of many changes taken back half way: the rows of the changes
    // it took back are laid out again, the rest as it was.
    bool rowsLaidOutAgain = false;
};

// Memo1 (wrapping, its rows laid out) and Memo2 (its lines measured).
enum class Memo { Wraps, WrapsNothing };

class EditsOutOfMemory : public ::testing::TestWithParam<std::tuple<FailingEdit, Memo>> {};

TEST_P(EditsOutOfMemory, LeaveTheModelAsItWas)
{
    const auto& [row, memo] = GetParam();
    std::array<std::int32_t, 256> widths{};
    widths.fill(5 * Advances::Unit);
    widths['\t'] = 20 * Advances::Unit;
    const auto make = [&](TextModel& model) {
        model.SetUndoBudget(std::size_t{64} << 20);
        model.SetLayout(Advances(widths), memo == Memo::Wraps ? 200 * Advances::Unit : 0);
        row.before(model);
        model.CompleteLayout();
    };
    bool ranThrough = false;
    int failures = 0;
    for (long fail = 0; !ranThrough; ++fail) {
        TextModel model(1 << 12, std::size_t{64} << 20);
        make(model);
        const Seen before = See(model);
        bool failed = false;
        {
            const OneAllocationFails failing(static_cast<std::size_t>(fail));
            try {
                row.edit(model);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            ranThrough = !failing.Came();
        }
        if (!failed) {
            ASSERT_TRUE(ranThrough) << "allocation " << fail << " failed without a trace";
            continue;
        }
        ++failures;
        ASSERT_NO_THROW(model.CheckInvariants()) << "allocation " << fail;
        if (row.rowsLaidOutAgain) {
            // Its rows taken back were laid out again as an edit lays them
            // out: laid out to the end, they are the same.
            model.CompleteLayout();
            TextModel laidOut(1 << 12, std::size_t{64} << 20);
            make(laidOut);
            ASSERT_EQ(See(model), See(laidOut)) << "allocation " << fail;
        } else {
            ASSERT_EQ(See(model), before) << "allocation " << fail;
        }
        // The history too: a model that never tried the edit goes back and
        // forth through the same texts.
        TextModel untouched(1 << 12, std::size_t{64} << 20);
        make(untouched);
        ASSERT_EQ(HistoryOf(model), HistoryOf(untouched)) << "allocation " << fail;
    }
    EXPECT_GT(failures, 0) << "the edit needs memory";
}

const std::vector<FailingEdit>& Edits()
{
    static const std::vector<FailingEdit> edits{
        {"AKeyTyped", [](TextModel& m) { m.SetText(Words(40'000, 9)); },
            [](TextModel& m) { m.Replace(20'000, 0, "x", EditKind::Typing); }},
        {"AKeyJoinedToTheTypingBefore",
            [](TextModel& m) {
                m.SetText(Words(40'000, 9));
                m.Replace(100, 0, "ab", EditKind::Typing);
            },
            [](TextModel& m) { m.Replace(102, 0, "c", EditKind::Typing); }},
        {"ABackspaceJoined",
            [](TextModel& m) {
                m.SetText(Words(40'000, 9));
                m.Replace(99, 1, "", EditKind::Backspace);
            },
            [](TextModel& m) { m.Replace(98, 1, "", EditKind::Backspace); }},
        {"ALineBreakInALongLine", [](TextModel& m) { m.SetText(Words(40'000, 1'000'000)); },
            [](TextModel& m) { m.Replace(15'000, 0, "\r\n"); }},
        {"APasteThatGrowsTheText", [](TextModel& m) { m.SetText(Words(20'000, 9)); },
            [](TextModel& m) { m.Replace(5'000, 10, Words(200'000, 13)); }},
        {"SelectAllAndDelete", [](TextModel& m) { m.SetText(Words(60'000, 9)); },
            [](TextModel& m) { m.Replace(0, m.Size(), ""); }},
        {"MostReplaced", [](TextModel& m) { m.SetText(Words(60'000, 9)); },
            [](TextModel& m) { m.Replace(1'000, 50'000, "x\r\ny"); }},
        {"UndoOfADelete",
            [](TextModel& m) {
                m.SetText(Words(60'000, 9));
                m.Replace(1'000, 20'000, "");
            },
            [](TextModel& m) { m.Undo(); }},
        {"UndoOfSelectAllAndDelete",
            [](TextModel& m) {
                m.SetText(Words(60'000, 9));
                m.Replace(0, m.Size(), "");
            },
            [](TextModel& m) { m.Undo(); }},
        {"RedoOfAPaste",
            [](TextModel& m) {
                m.SetText(Words(20'000, 9));
                m.Replace(5'000, 0, Words(10'000, 5));
                m.Undo();
            },
            [](TextModel& m) { m.Redo(); }},
        {"UndoOfAStepOfManyChanges",
            [](TextModel& m) {
                m.SetText(Words(30'000, 9));
                m.Replace(200, 0, "abc", EditKind::Delete);
                m.Replace(200, 1, "", EditKind::Delete);
                m.Replace(200, 29'000, "", EditKind::Delete);
            },
            [](TextModel& m) { m.Undo(); }, true},
        {"AppendedRows",
            [](TextModel& m) {
                m.SetText(Words(10'000, 9));
                m.BeginAppend();
                m.AppendLines({"0x55,0x8B,", "0xEC,"});
            },
            [](TextModel& m) { m.AppendLines(LineList(300, "0x55,0x8B,0xEC,0x55,0x8B,0xEC,0x55,0x8B,0xEC,")); }},
        {"ANewText", [](TextModel& m) { m.SetText(Words(10'000, 9)); },
            [](TextModel& m) { m.SetText(Words(30'000, 4)); }},
    };
    return edits;
}

INSTANTIATE_TEST_SUITE_P(Edits, EditsOutOfMemory,
    ::testing::Combine(::testing::ValuesIn(Edits()), ::testing::Values(Memo::Wraps, Memo::WrapsNothing)),
    [](const ::testing::TestParamInfo<std::tuple<FailingEdit, Memo>>& info) {
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) == Memo::Wraps ? "InAMemoThatWraps" : "");
    });

} // namespace

} // namespace bytrow::test
