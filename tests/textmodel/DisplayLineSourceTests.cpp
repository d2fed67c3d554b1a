// The displayed lines of a memo's model as the commands read them: laid out
// first a slice at a time with the step between, read one by one or in
// batches, with a version that tells a command when lines it read ahead may
// have changed.

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "conversions/LineList.h"
#include "tests/support/DisplayedLines.h"
#include "tests/support/NumberedLines.h"
#include "tests/support/StopRequested.h"
#include "textmodel/Advances.h"
#include "textmodel/DisplayLineSource.h"
#include "textmodel/TextModel.h"

namespace bytrow::test {

namespace {

class DisplayLines : public ::testing::Test {
protected:
    DisplayLines()
    {
        std::array<std::int32_t, 256> widths{};
        widths.fill(7 * Advances::Unit);
        model.SetLayout(Advances(widths), 200 * Advances::Unit);
    }

    TextModel model;
};

TEST_F(DisplayLines, AreTheRowsLaidOutWithTheStepBetweenTheSlices)
{
    model.SetText(WrappingLines(20'000));
    int steps = 0;
    DisplayLineSource lines(model, [&] { ++steps; });
    const std::size_t count = lines.Count();
    EXPECT_GT(steps, 0);
    EXPECT_TRUE(model.LayoutDone());
    EXPECT_EQ(count, model.DisplayLines());
    EXPECT_GT(count, 20'000u);
    // One by one and in batches alike, each the row the model shows.
    const LineList one = EachLine(count, [&](std::size_t j) { return lines.Line(j); });
    LineList batch;
    lines.ReadLines(0, count + 2, batch);
    ASSERT_EQ(batch.size(), count + 2);
    for (std::size_t j = 0; j < count; ++j) {
        const TextModel::Row row = model.RowAt(j);
        ASSERT_EQ(one[j], model.Copy(row.start, row.end - row.start)) << "line " << j;
        ASSERT_EQ(batch[j], one[j]) << "line " << j;
    }
    EXPECT_EQ(batch[count], "");
    EXPECT_EQ(lines.Line(count), "");
    EXPECT_EQ(lines.MostBytes(), model.Size());
}

TEST_F(DisplayLines, StoppedByTheStepLeaveTheLayoutToGoOnLater)
{
    model.SetText(WrappingLines(50'000));
    int steps = 0;
    {
        DisplayLineSource lines(model, StopAt{3, &steps});
        EXPECT_THROW(lines.Count(), StopRequested);
    }
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(model.LayoutDone());
    // Without the step the lines are laid out to the end.
    EXPECT_GT(DisplayLineSource(model).Count(), 50'000u);
}

TEST_F(DisplayLines, EditedByTheStepAreCountedAsTheTextNowStands)
{
    model.SetText(WrappingLines(20'000));
    bool edited = false;
    DisplayLineSource lines(model, [&] {
        if (!edited) {
            edited = true;
            model.SetText(WrappingLines(20));
        }
    });
    const std::size_t count = lines.Count();
    EXPECT_TRUE(edited);
    EXPECT_EQ(count, model.DisplayLines());
    EXPECT_EQ(lines.Line(count - 1), DisplayLineSource(model).LineAsLaidOut(count - 1));
}

TEST_F(DisplayLines, HaveAVersionThatChangesWithEveryEditAndLayout)
{
    model.SetText(WrappingLines(3000));
    DisplayLineSource lines(model);
    const auto laidOut = lines.Version();
    ASSERT_TRUE(laidOut.has_value());
    model.AdvanceLayout(1000);
    const auto further = lines.Version();
    EXPECT_NE(further, laidOut);
    lines.Count();
    const auto done = lines.Version();
    EXPECT_NE(done, further);
    EXPECT_EQ(lines.Version(), done) << "nothing changed";
    model.Replace(0, 0, "x");
    EXPECT_NE(lines.Version(), done);
}

} // namespace

} // namespace bytrow::test
