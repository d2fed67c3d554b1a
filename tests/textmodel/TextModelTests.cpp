/*
 * Pins down what a caller of the text model may count on: the lines it displays, appended lines,
 * undo and redo steps with their byte budget, and the changes listeners hear. Each test drives a
 * TextModel of its own through its public calls, so no state passes from one test to the next.
 * Undo is checked by whole texts: a test keeps or spells out the text at each stage, walks back,
 * and often walks forward again with Redo. Limits on held bytes are checked as bounds rather than
 * exact sizes, since a step may be charged for more than the bytes it took away.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/LineBreakRow.h"
#include "tests/support/NamedRow.h"
#include "tests/support/StopRequested.h"
#include "textmodel/DisplayLineSource.h"
#include "textmodel/TextListener.h"
#include "textmodel/TextModel.h"

namespace bytrow::test {

namespace {

using namespace std::string_literals;

// Fetches each line by its own Line call, in rising order, through a single source. The tests that
// compare this with ReadLines thus check two ways of reading against each other.
LineList DisplayedLines(TextModel& model)
{
    DisplayLineSource source(model);
    LineList lines;
    for (std::size_t j = 0; j < source.Count(); ++j)
        lines.emplace_back(source.Line(j));
    return lines;
}

// Lines as the commands read them --------------------------------------------

class ModelLineBreaks : public ::testing::TestWithParam<LineBreakRow> {};

TEST_P(ModelLineBreaks, DisplayedLinesOfTheText)
{
    TextModel model;
    model.SetText(GetParam().text);
    EXPECT_EQ(model.DisplayLines(), GetParam().lines.size());
    EXPECT_EQ(DisplayedLines(model), GetParam().lines);
    // Starts with stale entries, so that a ReadLines that added to the list instead of replacing
    // it would fail.
    LineList read{"old", "lines"};
    DisplayLineSource(model).ReadLines(0, GetParam().lines.size(), read);
    EXPECT_EQ(read, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Breaks, ModelLineBreaks, ::testing::ValuesIn(LineBreakRows()), RowName);

TEST(ModelLines, ALinePastTheEndIsEmptyAndALongOneIsCut)
{
    TextModel model;
    model.SetText(std::string(5000, 'a') + "\r\nb\r\n");
    DisplayLineSource lines(model);
    // A displayed line gives at most 4096 bytes, here the first part of 5000.
    EXPECT_EQ(lines.Line(0), std::string(4096, 'a'));
    EXPECT_EQ(lines.Line(1), "b");
    // The break after "b" opens no further displayed line, so there are two lines and index 2 is
    // already past the end.
    EXPECT_EQ(lines.Line(2), "");
    EXPECT_EQ(lines.Line(1'000'000), "");
    // Read out of order, then in order again.
    EXPECT_EQ(lines.Line(1), "b");
    EXPECT_EQ(lines.Line(0), std::string(4096, 'a'));
}

TEST(ModelLines, ReadingOnAfterAnEditReadsTheNewText)
{
    TextModel model;
    model.SetText("55\r\n8B\r\nEC\r\n");
    DisplayLineSource lines(model);
    EXPECT_EQ(lines.Line(0), "55");
    model.Replace(4, 2, "C3\r\n90");
    EXPECT_EQ(lines.Line(1), "C3");
    EXPECT_EQ(lines.Line(2), "90");
    EXPECT_EQ(lines.Line(3), "EC");
}

TEST(ModelLines, BatchesReadAcrossTheGapGiveEachLine)
{
    // Short lines, with the buffer's gap put between two of them, in the
    // middle of one, and between a CR and its LF.
    for (const std::size_t gapAt : {40u, 41u, 42u, 43u}) {
        TextModel model;
        std::string text;
        for (int i = 0; i < 30; ++i)
            text += std::to_string(i % 10) + (i % 3 == 0 ? "a\r\n" : "\r\n");
        model.SetText(text);
        model.Replace(gapAt, 0, "x");
        DisplayLineSource lines(model);
        LineList one;
        // Lines read singly are the reference for the batches below.
        for (std::size_t j = 0; j < lines.Count(); ++j)
            one.emplace_back(lines.Line(j));
        for (const std::size_t batch : {1u, 2u, 3u, 7u, 100u}) {
            for (std::size_t first = 0; first < one.size(); first += batch) {
                LineList read;
                lines.ReadLines(first, batch, read);
                for (std::size_t k = 0; k < batch; ++k)
                    ASSERT_EQ(read[k], first + k < one.size() ? one[first + k] : "")
                        << "gap at " << gapAt << ", batch " << batch << ", line " << first + k;
            }
        }
    }
}

// Appending lines ------------------------------------------------------------

struct AppendRow : NamedRow {
    std::string before;
    // Each list goes in by its own AppendLines call, all between one BeginAppend and one
    // EndAppend.
    std::vector<LineList> batches;
    std::string after;
};

class ModelAppend : public ::testing::TestWithParam<AppendRow> {};

TEST_P(ModelAppend, LinesGoAfterTheTextAsOneUndoStep)
{
    TextModel model;
    model.SetText(GetParam().before);
    model.BeginAppend();
    for (const LineList& batch : GetParam().batches)
        model.AppendLines(batch);
    model.EndAppend();
    EXPECT_EQ(model.Text(), GetParam().after);
    // An append that adds nothing makes no step to take back; Undo would then reach the SetText
    // before it. Otherwise a single Undo must remove the lines of every batch.
    if (model.Text() != GetParam().before) {
        model.Undo();
        EXPECT_EQ(model.Text(), GetParam().before);
    }
}

// After an empty text or a line break every line is followed by CR LF;
// after text without a line break CR LF goes before every line.
INSTANTIATE_TEST_SUITE_P(Rule, ModelAppend,
    ::testing::Values(AppendRow{"OneRowToAnEmptyText", "", {{"0x55,"}}, "0x55,\r\n"},
        AppendRow{"AfterCrLf", "x\r\n", {{"a", "b"}}, "x\r\na\r\nb\r\n"},
        AppendRow{"AfterTextWithoutBreak", "abc", {{"a"}, {"b"}}, "abc\r\na\r\nb"},
        AppendRow{"AfterALoneLf", "x\n", {{"a"}}, "x\na\r\n"},
        AppendRow{"AfterALoneCr", "x\r", {{"a"}}, "x\ra\r\n"},
        AppendRow{"NoLines", "abc", {{}}, "abc"},
        AppendRow{"OneEmptyLine", "", {{""}}, "\r\n"},
        AppendRow{"NulAndHighByteStay", "", {{"\x00\xff"s}}, "\x00\xff\r\n"s}),
    RowName);

// Undo and redo --------------------------------------------------------------

TEST(ModelUndo, SetTextIsOneStepThatBringsTheTextBack)
{
    TextModel model;
    model.SetText("first");
    model.SetText("second\r\nlines");
    // Taking back a new text gives place 0, unlike taking back a delete, which gives the end of
    // the bytes put back.
    EXPECT_EQ(*model.Undo(), 0u);
    EXPECT_EQ(model.Text(), "first");
    EXPECT_EQ(model.DisplayLines(), 1u);
    model.Undo();
    EXPECT_EQ(model.Text(), "");
    // The first SetText was a step too, although it replaced an empty text. With both taken back,
    // Undo returns an empty optional and changes nothing.
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(model.Undo().has_value());
    model.Redo();
    model.Redo();
    EXPECT_EQ(model.Text(), "second\r\nlines");
    EXPECT_EQ(DisplayLineSource(model).Line(1), "lines");
    EXPECT_FALSE(model.CanRedo());
}

struct TypedRow : NamedRow {
    // The text before the edits. Any step that setting it makes is older than those in `undone`,
    // and the test does not go back that far.
    std::string start;
    // Edits: place, bytes replaced, bytes, kind; a place of -1 stops joining.
    struct Edit {
        int pos;
        std::size_t length;
        std::string bytes;
        EditKind kind;
    };
    std::vector<Edit> edits;
    // The text after each Undo, from the last edit back.
    std::vector<std::string> undone;
};

class ModelTypedSteps : public ::testing::TestWithParam<TypedRow> {};

TEST_P(ModelTypedSteps, TypingJoinsIntoStepsAsPeopleExpect)
{
    TextModel model;
    model.SetText(GetParam().start);
    for (const auto& edit : GetParam().edits) {
        // Stands for the caret being moved; the other fields of such an edit are not read.
        if (edit.pos < 0)
            model.StopJoining();
        else
            model.Replace(static_cast<std::size_t>(edit.pos), edit.length, edit.bytes, edit.kind);
    }
    const std::string done = model.Text();
    // The last entry in each row is the start text, so the list covers every step the edits made.
    // Edits that failed to join would show up here as a text in between.
    for (const std::string& text : GetParam().undone) {
        ASSERT_TRUE(model.Undo().has_value());
        EXPECT_EQ(model.Text(), text);
    }
    // Redo makes it all again.
    while (model.Redo()) {}
    EXPECT_EQ(model.Text(), done);
}

// Short names keep the table below readable.
constexpr auto Typing = EditKind::Typing;
constexpr auto Backspace = EditKind::Backspace;
constexpr auto Delete = EditKind::Delete;
constexpr auto Other = EditKind::Other;

// In these rows typing joins when it goes on where the last typing ended. A blank after a word
// opens a new step, which takes in further blanks and the next word: "a", blank, tab, blank, "b",
// "c" gives two steps, "a" and the rest. A line break stands alone, and what follows it starts
// afresh. Backspaces join when the bytes taken end where the last ones began, as with places 3, 2,
// 1; deletes join when they stay at one place.
INSTANTIATE_TEST_SUITE_P(Steps, ModelTypedSteps,
    ::testing::Values(TypedRow{"TypedCharactersAreOneStep", "",
                          {{0, 0, "a", Typing}, {1, 0, "b", Typing}, {2, 0, "c", Typing}}, {""}},
        TypedRow{"AWordAfterABlankIsAStepOfItsOwn", "",
            {{0, 0, "a", Typing}, {1, 0, "b", Typing}, {2, 0, " ", Typing}, {3, 0, "c", Typing}}, {"ab", ""}},
        TypedRow{"BlanksGoWithTheWordAfterThem", "",
            {{0, 0, "a", Typing}, {1, 0, " ", Typing}, {2, 0, "\t", Typing}, {3, 0, " ", Typing}, {4, 0, "b", Typing},
                {5, 0, "c", Typing}},
            {"a", ""}},
        TypedRow{"EachLineBreakIsAStepOfItsOwn", "",
            {{0, 0, "abc", Typing}, {3, 0, "\r\n", Typing}, {5, 0, "def", Typing}, {8, 0, "\r\n", Typing},
                {10, 0, "g", Typing}, {11, 0, "hi", Typing}},
            {"abc\r\ndef\r\n", "abc\r\ndef", "abc\r\n", "abc", ""}},
        TypedRow{"ALoneLineBreakToo", "",
            {{0, 0, "a", Typing}, {1, 0, "\n", Typing}, {2, 0, "\r", Typing}, {3, 0, "b", Typing}},
            {"a\n\r", "a\n", "a", ""}},
        TypedRow{"BlanksAfterALineBreakStartAStep", "",
            {{0, 0, "\r\n", Typing}, {2, 0, " ", Typing}, {3, 0, "b", Typing}}, {"\r\n", ""}},
        TypedRow{"TypingOverASelectionJoinsWhatFollows", "xyz", {{0, 2, "a", Typing}, {1, 0, "b", Typing}}, {"xyz"}},
        TypedRow{"TypingElsewhereIsANewStep", "", {{0, 0, "a", Typing}, {1, 0, "b", Typing}, {0, 0, "c", Typing}},
            {"ab", ""}},
        TypedRow{"CaretMovedBetween", "", {{0, 0, "a", Typing}, {-1, 0, "", Other}, {1, 0, "b", Typing}}, {"a", ""}},
        TypedRow{"BackspacesAreOneStep", "abcd", {{3, 1, "", Backspace}, {2, 1, "", Backspace}, {1, 1, "", Backspace}},
            {"abcd"}},
        TypedRow{"DeletesAreOneStep", "abcd", {{1, 1, "", Delete}, {1, 1, "", Delete}}, {"abcd"}},
        TypedRow{"TypingThenBackspaceAreTwo", "", {{0, 0, "ab", Typing}, {1, 1, "", Backspace}}, {"ab", ""}},
        TypedRow{"OtherEditsNeverJoin", "", {{0, 0, "a", Other}, {1, 0, "b", Other}}, {"a", ""}},
        TypedRow{"ADeleteOfMostOfTheTextJoinsTheDeletesBefore", "abcdef", {{1, 1, "", Delete}, {1, 4, "", Delete}},
            {"abcdef"}},
        TypedRow{"ABackspaceOfMostOfTheTextJoinsTheBackspacesBefore", "abcdef",
            {{5, 1, "", Backspace}, {1, 4, "", Backspace}}, {"abcdef"}}),
    RowName);

TEST(ModelUndo, PutsTheCaretAfterAllTheBytesAStepOfDeletesPutsBack)
{
    // The second Delete takes most of what is left: the step keeps it with
    // the whole text, beside the first, and Undo puts both back.
    TextModel model;
    model.SetText("abcdefgh");
    model.Replace(2, 1, "", EditKind::Delete);
    model.Replace(2, 4, "", EditKind::Delete);
    EXPECT_EQ(model.Text(), "abh");
    // "c" from the first delete and "defg" from the second come back at place 2, five bytes, so
    // the caret goes to 2 + 5 = 7. Counting only the second delete would give 6.
    EXPECT_EQ(*model.Undo(), 7u);
    EXPECT_EQ(model.Text(), "abcdefgh");
    // Redo takes the same bytes away again and gives the place where they stood.
    EXPECT_EQ(*model.Redo(), 2u);
    EXPECT_EQ(model.Text(), "abh");
}

TEST(ModelUndo, CancelledGroupLeavesTextAndHistoryAsTheyWere)
{
    TextModel model;
    model.SetText("rows\r\n");
    model.Replace(6, 0, "typed");
    model.Undo(); // "typed" can be redone
    model.BeginAppend();
    model.AppendLines({"0x55,"});
    model.AppendLines({"0x8B,"});
    // Both batches must be taken out again, and the step that could be redone before the group has
    // to survive it. The group may therefore not drop the redo steps for good while it can still
    // be cancelled.
    model.CancelAppend();
    EXPECT_EQ(model.Text(), "rows\r\n");
    ASSERT_TRUE(model.CanRedo());
    model.Redo();
    EXPECT_EQ(model.Text(), "rows\r\ntyped");
    // One Undo takes back the typing, the next the SetText: the cancelled group left no step
    // between them.
    model.Undo();
    model.Undo();
    EXPECT_EQ(model.Text(), "");
}

TEST(ModelUndo, SetTextWithItsIndexIsOneStepAsSetTextIs)
{
    TextModel model;
    model.SetText("first\r\n");
    const std::string text = "55\r\n8B\r\nEC";
    LineIndex index;
    index.BeginPieces();
    index.AddPiece(text.substr(0, 3));
    index.AddPiece(text.substr(3));
    index.EndPieces();
    model.SetText(text, std::move(index));
    EXPECT_EQ(model.Text(), text);
    EXPECT_EQ(model.TextLines(), 3u);
    EXPECT_EQ(model.LineStart(2), 8u);
    EXPECT_EQ(DisplayLineSource(model).Line(1), "8B");
    ASSERT_NO_THROW(model.CheckInvariants());
    model.Undo();
    EXPECT_EQ(model.Text(), "first\r\n");
    model.Redo();
    EXPECT_EQ(model.Text(), text);
}

TEST(ModelUndo, SetTextStoppedByTheStepChangesNothing)
{
    TextModel model;
    model.SetText("typed\r\n");
    // Typed and undone to leave one step to redo, so that a stopped SetText which had already
    // touched the history would be noticed.
    model.Replace(0, 0, "x");
    model.Undo();
    // Three mebibytes of four-byte lines, long enough for the step to be called until StopAt
    // throws while SetText is still at work.
    std::string big;
    while (big.size() < (3 << 20))
        big += "55\r\n";
    int steps = 0;
    EXPECT_THROW(model.SetText(big, StopAt{2, &steps}), StopRequested);
    EXPECT_EQ(model.Text(), "typed\r\n");
    EXPECT_EQ(model.DisplayLines(), 1u);
    ASSERT_TRUE(model.CanRedo()) << "nothing to redo was lost";
    model.Redo();
    EXPECT_EQ(model.Text(), "xtyped\r\n");
}

// The undo budget --------------------------------------------------------------

// A text of `size` bytes, lines of digits.
std::string Digits(std::size_t size, char first = '0')
{
    std::string text;
    // Adds one byte each time, so the text is exactly `size` long. Every twentieth byte is an LF,
    // which gives lines of 19 characters. Another `first` shifts the run of ten characters, '1' to
    // ':' for instance, so that texts made for different steps differ.
    for (std::size_t i = 0; text.size() < size; ++i)
        text += (i % 20 == 19) ? '\n' : static_cast<char>(first + i % 10);
    return text;
}

TEST(ModelUndoBudget, TheOldestStepsGoPastTheBudgetAndUndoGoesBackAsFarAsTheRest)
{
    TextModel model(TextModel::EditLayoutBytes, 20'000);
    model.SetText(Digits(40'000));
    std::vector<std::string> texts{model.Text()};
    // Each step keeps the 6,000 bytes it took away.
    for (int i = 0; i < 5; ++i) {
        model.Replace(static_cast<std::size_t>(i) * 100, 6'000, "x");
        texts.push_back(model.Text());
        EXPECT_LE(model.UndoHeldBytes(), 20'000u) << "step " << i;
    }
    EXPECT_GE(model.UndoHeldBytes(), model.UndoSteps() * 6'000);
    ASSERT_GT(model.UndoSteps(), 0u);
    // At 6,000 bytes or more a step, three steps may fit into 20,000 but a fourth would need
    // 24,000. At least two of the five edits must have gone, and the SetText before them.
    ASSERT_LT(model.UndoSteps(), 5u);
    const std::size_t kept = model.UndoSteps();
    for (std::size_t i = 0; i < kept; ++i) {
        ASSERT_TRUE(model.Undo().has_value());
        // The last entry is the text as it is now, so with six texts the first Undo has to give
        // the one at index 4.
        EXPECT_EQ(model.Text(), texts[texts.size() - 2 - i]);
    }
    EXPECT_FALSE(model.CanUndo()) << "the oldest steps went";
    while (model.Redo()) {}
    EXPECT_EQ(model.Text(), texts.back());
}

TEST(ModelUndoBudget, ANewTextStepHoldsTheWholeTextItReplaced)
{
    TextModel model(TextModel::EditLayoutBytes, 200'000);
    model.SetText(Digits(50'000));
    model.SetText(Digits(60'000, '1'));
    EXPECT_GE(model.UndoHeldBytes(), 50'000u);
    model.SetText(Digits(70'000, '2'));
    EXPECT_GE(model.UndoHeldBytes(), 110'000u);
    // The next keeps 70,000 more: the oldest goes.
    model.SetText("last");
    EXPECT_LE(model.UndoHeldBytes(), 200'000u);
    ASSERT_TRUE(model.Undo().has_value());
    EXPECT_EQ(model.Text(), Digits(70'000, '2'));
    ASSERT_TRUE(model.Undo().has_value());
    EXPECT_EQ(model.Text(), Digits(60'000, '1'));
    // The three replaced texts alone come to 50,000 + 60,000 + 70,000 = 180,000 bytes, less than
    // the budget. That the oldest goes all the same rests on a step being charged for more than
    // its text.
    EXPECT_FALSE(model.CanUndo());
}

TEST(ModelUndoBudget, AStepBiggerThanTheBudgetGoesToo)
{
    TextModel model(TextModel::EditLayoutBytes, 4'000);
    model.SetText(Digits(30'000));
    model.Replace(0, 10'000, "");
    // The older SetText step must go as well, since it could only be undone after the delete.
    EXPECT_FALSE(model.CanUndo());
    EXPECT_LE(model.UndoHeldBytes(), 4'000u);
    EXPECT_EQ(model.Text(), Digits(30'000).substr(10'000));
}

TEST(ModelUndoBudget, RedoStepsCount)
{
    // Undoing a paste keeps the text with the pasted bytes for Redo.
    TextModel model(TextModel::EditLayoutBytes, 200'000);
    model.Replace(0, 0, Digits(20'000));
    model.Replace(0, 0, "x");
    model.Undo();
    model.Undo();
    EXPECT_EQ(model.Text(), "");
    EXPECT_GE(model.UndoHeldBytes(), 20'000u);
    // Past a lower budget they go, the furthest from now first.
    model.SetUndoBudget(model.UndoHeldBytes() - 1);
    // One byte too few costs one step. The typed "x" goes, because it can only be redone after the
    // paste; dropping the paste first would leave it without the text it was typed into.
    EXPECT_EQ(model.RedoSteps(), 1u);
    model.Redo();
    EXPECT_EQ(model.Text(), Digits(20'000));
    EXPECT_FALSE(model.CanRedo());
    model.Undo();
    model.SetUndoBudget(1'000);
    EXPECT_FALSE(model.CanRedo());
}

TEST(ModelUndoBudget, AnOpenGroupStaysWhateverItHolds)
{
    TextModel model(TextModel::EditLayoutBytes, 5'000);
    model.SetText(Digits(30'000));
    model.Replace(0, 1, "y");
    model.BeginGroup();
    model.Replace(0, 8'000, "z");
    model.Replace(1, 0, "w");
    // The open group holds more than 8,000 bytes against a budget of 5,000. Dropping any of them
    // would leave nothing to put the text back from here.
    model.CancelGroup();
    EXPECT_EQ(model.Text(), "y" + Digits(30'000).substr(1));
    model.BeginGroup();
    model.Replace(0, 8'000, "z");
    // Once closed, the group is weighed like any other step. It goes, and so does the older "y"
    // step, which cannot be undone without it.
    model.EndGroup();
    EXPECT_FALSE(model.CanUndo()) << "kept, the group is past the budget";
}

TEST(ModelUndoBudget, ALowerBudgetDropsStepsAtOnce)
{
    TextModel model;
    model.SetText(Digits(30'000));
    for (int i = 0; i < 10; ++i)
        model.Replace(0, 1'000, "");
    // The SetText and ten deletes, which do not join because they are given no kind.
    EXPECT_EQ(model.UndoSteps(), 11u);
    model.SetUndoBudget(3'500);
    EXPECT_LE(model.UndoHeldBytes(), 3'500u);
    EXPECT_GE(model.UndoSteps(), 1u);
    // Each delete holds at least its 1,000 bytes, so no more than three fit into 3,500.
    EXPECT_LT(model.UndoSteps(), 4u);
}

// Listeners ------------------------------------------------------------------

struct Recorder : TextListener {
    struct Heard {
        std::size_t pos, removed, inserted;
        std::string removedBytes;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    // Has to be set before the recorder is added to a model: TextChanged uses it unchecked.
    TextModel* model = nullptr;
    // The line count as it stands during each call, which shows whether the model's lines already
    // match the changed text.
    std::vector<std::size_t> linesThen;
    void TextChanged(const TextChange& change) override
    {
        // The bytes taken away arrive in two pieces; joined into one string they can be compared
        // after the call is over.
        heard.push_back({change.pos, change.removed, change.inserted,
            std::string(change.removedBytes[0]) + std::string(change.removedBytes[1])});
        linesThen.push_back(model->DisplayLines());
    }
};

TEST(ModelListeners, HearEveryChangeOnceTheLinesFollowIt)
{
    TextModel model;
    Recorder recorder;
    recorder.model = &model;
    model.AddListener(&recorder);
    model.SetText("55\r\n8B\r\n");
    model.Replace(2, 2, "");
    model.Undo();
    model.RemoveListener(&recorder);
    model.Redo();
    EXPECT_EQ(recorder.heard, (std::vector<Recorder::Heard>{{0, 0, 8, ""}, {2, 2, 0, "\r\n"}, {2, 0, 2, ""}}));
    // Removing the break at place 2 makes "558B" of two lines, and Undo parts them again. The Redo
    // comes after the recorder was removed and must leave no entry.
    EXPECT_EQ(recorder.linesThen, (std::vector<std::size_t>{2, 1, 2}));
}

// Edits of most of the text ------------------------------------------------------

TEST(ModelMostOfTheText, ReplacedUndoneAndRedoneGiveTheTextsAndTheirLines)
{
    TextModel model;
    const std::string text = Digits(100'000);
    model.SetText(text);
    Recorder recorder;
    recorder.model = &model;
    model.AddListener(&recorder);
    model.Replace(0, model.Size(), "");
    EXPECT_EQ(model.Text(), "");
    EXPECT_EQ(model.TextLines(), 1u);
    // Everything comes back at place 0, so the caret lands at the end of the text.
    ASSERT_EQ(*model.Undo(), text.size());
    EXPECT_EQ(model.Text(), text);
    EXPECT_EQ(DisplayLineSource(model).Line(4), text.substr(5 * 20, 19));
    model.Redo();
    EXPECT_EQ(model.Text(), "");
    // Typed over most of it, then typed on: one step.
    model.Undo();
    model.Replace(10, 90'000, "a", EditKind::Typing);
    // Goes on right after the "a", so the single Undo below must take back both letters and
    // restore the 90,000 bytes.
    model.Replace(11, 0, "b", EditKind::Typing);
    EXPECT_EQ(model.Text(), text.substr(0, 10) + "ab" + text.substr(90'010));
    model.Undo();
    EXPECT_EQ(model.Text(), text);
    model.RemoveListener(&recorder);
    // Each change heard with the bytes it took away.
    ASSERT_EQ(recorder.heard.size(), 7u);
    EXPECT_EQ(recorder.heard[0], (Recorder::Heard{0, text.size(), 0, text}));
    EXPECT_EQ(recorder.heard[1], (Recorder::Heard{0, 0, text.size(), ""}));
    EXPECT_EQ(recorder.heard[4], (Recorder::Heard{10, 90'000, 1, text.substr(10, 90'000)}));
    // Two joined edits are taken back as one change, with "ab" leaving and the 90,000 bytes
    // returning together.
    EXPECT_EQ(recorder.heard[6], (Recorder::Heard{10, 2, 90'000, "ab"}));
}

} // namespace

} // namespace bytrow::test
