// Long work in the memos runs in steps with the window's events handled
// between them, and a step that stops the work leaves the memo as it was.

#include <stdexcept>
#include <string>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/memo/MemoLines.h"
#include "tests/support/StopRequested.h"
#include "tests/support/NumberedLines.h"
#include "tests/support/TestFiles.h"
#include "tests/window/FormTest.h"
#include "tests/window/HeldSteps.h"
#include "memo/TMemo.h"
#include "memo/TMemoRows.h"
#include "conversions/LineText.h"
#include "conversions/LiteralRows.h"
#include "textmodel/DisplayLineSource.h"

namespace bytrow::test {

namespace {

// Counts the turns of the event loop while it lives: a timer that fires
// whenever events are handled.
class EventTurns {
public:
    EventTurns()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { ++turns; });
        timer_.start(0);
    }
    int turns = 0;

private:
    QTimer timer_;
};

using SteppedWork = FormTest;

TEST_F(SteppedWork, LiteralRowsOverWrappingLinesHandleEventsWhileMeasuring)
{
    form->Memo1->SetText(WrappingLines(100'000));
    int turns = 0;
    {
        EventTurns during;
        // The rows' making lasts until the events have been handled once.
        const HeldSteps held(*form, QStringLiteral("Making rows"), [&] { return during.turns > 0; });
        EXPECT_TRUE(Click(form->Button3).empty());
        turns = during.turns;
    }
    EXPECT_GT(turns, 0);
    EXPECT_EQ(form->Memo2->Text(), TextForm(BuildLiteralRows(Lines(*form->Memo1))));
    EXPECT_GT(LineCount(*form->Memo1), 100'000u);
}

TEST_F(SteppedWork, MeasuringStoppedByTheStepLeavesNoMapAndCanRunAgain)
{
    form->Memo1->SetText(WrappingLines(50'000));
    int steps = 0;
    {
        DisplayLineSource lines(form->Memo1->Model(), StopAt{3, &steps});
        EXPECT_THROW(lines.Count(), StopRequested);
    }
    EXPECT_EQ(steps, 3);
    // Without the step the memo works its lines out to the end.
    EXPECT_GT(LineCount(*form->Memo1), 50'000u);
}

TEST_F(SteppedWork, EditDuringMeasuringStartsTheMapAnew)
{
    form->Memo1->SetText(WrappingLines(20'000));
    bool edited = false;
    std::size_t count = 0;
    {
        DisplayLineSource lines(form->Memo1->Model(), [&] {
            if (!edited) {
                edited = true;
                form->Memo1->SetText(WrappingLines(20));
            }
        });
        count = lines.Count();
    }
    EXPECT_TRUE(edited);
    // The count is that of the new text, as the memo works it out afresh.
    EXPECT_EQ(count, LineCount(*form->Memo1));
    EXPECT_EQ(Lines(*form->Memo1).size(), count);
}

TEST_F(SteppedWork, RowsStoppedAfterTheFirstBatchLeaveMemo2AsItWas)
{
    std::string lines;
    for (int i = 0; i < 20'000; ++i)
        lines += "55\r\n";
    form->Memo1->SetText(lines);
    form->Memo2->SetText("earlier rows\r\n");
    int batches = 0;
    {
        DisplayLineSource source(form->Memo1->Model());
        EXPECT_THROW(
            {
                TMemoRows rows(*form->Memo2);
                AppendLiteralRows(source, rows, StopAt{2, &batches});
            },
            StopRequested);
    }
    EXPECT_EQ(batches, 2);
    EXPECT_EQ(form->Memo2->Text(), "earlier rows\r\n");
}

TEST_F(SteppedWork, SetTextStoppedBetweenPiecesBringsTheEarlierTextBack)
{
    form->Memo1->SetText("typed\r\n");
    int steps = 0;
    std::string lines;
    while (lines.size() < (5 << 20))
        lines += std::string(1000, 'A') + "\r\n";
    EXPECT_THROW(form->Memo1->SetText(lines, StopAt{2, &steps}), StopRequested);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(form->Memo1->Text(), "typed\r\n");
}

TEST_F(SteppedWork, SetTextInPiecesGivesTheWholeText)
{
    std::string text;
    for (int i = 0; i < 400'000; ++i)
        text += "8B\r\n\xff ";
    int steps = 0;
    form->Memo1->SetText(text, [&] { ++steps; });
    EXPECT_GT(steps, 0);
    EXPECT_EQ(form->Memo1->Text(), text);
    form->Memo1->Undo();
    EXPECT_EQ(form->Memo1->Text(), "");
}

} // namespace

} // namespace bytrow::test
