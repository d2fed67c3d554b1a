#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/LineBreakRow.h"
#include "tests/support/NamedRow.h"
#include "tests/support/StopRequested.h"
#include "textmodel/TextListener.h"
#include "textmodel/TextModel.h"

namespace bytrow::test {

namespace {

using namespace std::string_literals;

LineList DisplayedLines(TextModel& model)
{
    LineList lines;
    for (std::size_t j = 0; j < model.DisplayLines(); ++j)
        lines.emplace_back(model.DisplayLine(j));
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
    LineList read{"old", "lines"};
    model.ReadDisplayLines(0, GetParam().lines.size(), read);
    EXPECT_EQ(read, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Breaks, ModelLineBreaks, ::testing::ValuesIn(LineBreakRows()), RowName);

TEST(ModelLines, ALinePastTheEndIsEmptyAndALongOneIsCut)
{
    TextModel model;
    model.SetText(std::string(5000, 'a') + "\r\nb\r\n");
    EXPECT_EQ(model.DisplayLine(0), std::string(4096, 'a'));
    EXPECT_EQ(model.DisplayLine(1), "b");
    EXPECT_EQ(model.DisplayLine(2), "");
    EXPECT_EQ(model.DisplayLine(1'000'000), "");
    // Read out of order, then in order again.
    EXPECT_EQ(model.DisplayLine(1), "b");
    EXPECT_EQ(model.DisplayLine(0), std::string(4096, 'a'));
}

TEST(ModelLines, ReadingOnAfterAnEditReadsTheNewText)
{
    TextModel model;
    model.SetText("55\r\n8B\r\nEC\r\n");
    EXPECT_EQ(model.DisplayLine(0), "55");
    model.Replace(4, 2, "C3\r\n90");
    EXPECT_EQ(model.DisplayLine(1), "C3");
    EXPECT_EQ(model.DisplayLine(2), "90");
    EXPECT_EQ(model.DisplayLine(3), "EC");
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
        LineList one;
        for (std::size_t j = 0; j < model.DisplayLines(); ++j)
            one.emplace_back(model.DisplayLine(j));
        for (const std::size_t batch : {1u, 2u, 3u, 7u, 100u}) {
            for (std::size_t first = 0; first < one.size(); first += batch) {
                LineList read;
                model.ReadDisplayLines(first, batch, read);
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
    EXPECT_EQ(*model.Undo(), 0u);
    EXPECT_EQ(model.Text(), "first");
    EXPECT_EQ(model.DisplayLines(), 1u);
    model.Undo();
    EXPECT_EQ(model.Text(), "");
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(model.Undo().has_value());
    model.Redo();
    model.Redo();
    EXPECT_EQ(model.Text(), "second\r\nlines");
    EXPECT_EQ(model.DisplayLine(1), "lines");
    EXPECT_FALSE(model.CanRedo());
}

struct TypedRow : NamedRow {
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
        if (edit.pos < 0)
            model.StopJoining();
        else
            model.Replace(static_cast<std::size_t>(edit.pos), edit.length, edit.bytes, edit.kind);
    }
    const std::string done = model.Text();
    for (const std::string& text : GetParam().undone) {
        ASSERT_TRUE(model.Undo().has_value());
        EXPECT_EQ(model.Text(), text);
    }
    // Redo makes it all again.
    while (model.Redo()) {}
    EXPECT_EQ(model.Text(), done);
}

constexpr auto Typing = EditKind::Typing;
constexpr auto Backspace = EditKind::Backspace;
constexpr auto Delete = EditKind::Delete;
constexpr auto Other = EditKind::Other;

INSTANTIATE_TEST_SUITE_P(Steps, ModelTypedSteps,
    ::testing::Values(
        TypedRow{"TypedCharactersAreOneStep", "", {{0, 0, "a", Typing}, {1, 0, "b", Typing}, {2, 0, "c", Typing}},
            {""}},
        TypedRow{"TypingOverASelectionJoinsWhatFollows", "xyz",
            {{0, 2, "a", Typing}, {1, 0, "b", Typing}}, {"xyz"}},
        TypedRow{"TypingElsewhereIsANewStep", "", {{0, 0, "a", Typing}, {1, 0, "b", Typing}, {0, 0, "c", Typing}},
            {"ab", ""}},
        TypedRow{"CaretMovedBetween", "", {{0, 0, "a", Typing}, {-1, 0, "", Other}, {1, 0, "b", Typing}},
            {"a", ""}},
        TypedRow{"BackspacesAreOneStep", "abcd", {{3, 1, "", Backspace}, {2, 1, "", Backspace}, {1, 1, "", Backspace}},
            {"abcd"}},
        TypedRow{"DeletesAreOneStep", "abcd", {{1, 1, "", Delete}, {1, 1, "", Delete}}, {"abcd"}},
        TypedRow{"TypingThenBackspaceAreTwo", "", {{0, 0, "ab", Typing}, {1, 1, "", Backspace}}, {"ab", ""}},
        TypedRow{"OtherEditsNeverJoin", "", {{0, 0, "a", Other}, {1, 0, "b", Other}}, {"a", ""}}),
    RowName);

TEST(ModelUndo, CancelledGroupLeavesTextAndHistoryAsTheyWere)
{
    TextModel model;
    model.SetText("rows\r\n");
    model.Replace(6, 0, "typed");
    model.Undo(); // "typed" can be redone
    model.BeginAppend();
    model.AppendLines({"0x55,"});
    model.AppendLines({"0x8B,"});
    model.CancelAppend();
    EXPECT_EQ(model.Text(), "rows\r\n");
    ASSERT_TRUE(model.CanRedo());
    model.Redo();
    EXPECT_EQ(model.Text(), "rows\r\ntyped");
    model.Undo();
    model.Undo();
    EXPECT_EQ(model.Text(), "");
}

TEST(ModelUndo, SetTextStoppedByTheStepChangesNothing)
{
    TextModel model;
    model.SetText("typed\r\n");
    model.Replace(0, 0, "x");
    model.Undo();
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

// Listeners ------------------------------------------------------------------

struct Recorder : TextListener {
    struct Heard {
        std::size_t pos, removed, inserted;
        std::string removedBytes;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    TextModel* model = nullptr;
    std::vector<std::size_t> linesThen;
    void TextChanged(const TextChange& change) override
    {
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
    EXPECT_EQ(recorder.linesThen, (std::vector<std::size_t>{2, 1, 2}));
}

} // namespace

} // namespace bytrow::test
