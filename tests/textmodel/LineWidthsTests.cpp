// The widths of the lines of a memo that wraps nothing, kept by blocks of
// the line index: places across a line, the place nearest a point, each
// line's width and the widest, against the pen walked byte by byte.

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/NaiveRows.h"
#include "tests/support/NamedRow.h"
#include "textmodel/Advances.h"
#include "textmodel/PenRun.h"
#include "textmodel/TextModel.h"

namespace bytrow::test {

namespace {

// Bytes of many widths, none a whole number of pixels, and tab stops that
// are not a multiple of any of them.
Advances OddWidths()
{
    std::array<std::int32_t, 256> widths{};
    for (std::size_t b = 0; b < widths.size(); ++b)
        widths[b] = static_cast<std::int32_t>(1 + (b * 37) % 200);
    widths['\t'] = 8 * Advances::Unit + 5;
    return Advances(widths);
}

// A line of `size` bytes, words and now and then a tab.
std::string LongLine(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string line;
    while (line.size() < size) {
        const unsigned pick = random() % 40;
        line += pick == 0 ? '\t' : pick < 6 ? ' ' : static_cast<char>('a' + pick % 26);
    }
    return line;
}

// Places across every row, the place nearest some points, each row's width
// and the widest, against the walked pen; and the widths' own rules.
void ExpectWidths(const TextModel& model, const std::string& text, const Advances& advances, std::size_t stride)
{
    ASSERT_NO_THROW(model.CheckInvariants());
    ASSERT_EQ(model.Text(), text);
    const std::vector<RowRange> rows = NaiveRows(text, advances, 0);
    ASSERT_EQ(model.Rows(), rows.size());
    std::int64_t widest = 0;
    TextModel::Row row = model.RowAt(0);
    for (std::size_t r = 0; r < rows.size(); ++r, row = model.NextRow(row)) {
        const auto [start, end] = rows[r];
        ASSERT_EQ(RowRange(row.start, row.end), rows[r]);
        const std::vector<std::int64_t> xs = NaivePlaces(text, start, end, advances);
        widest = std::max(widest, xs.back());
        ASSERT_EQ(model.RowWidth(row), xs.back()) << "row " << r;
        for (std::size_t pos = start; pos <= end; pos += std::max<std::size_t>(1, std::min(stride, end - pos))) {
            ASSERT_EQ(model.XOf(pos), xs[pos - start]) << "row " << r << ", place " << pos;
            ASSERT_EQ(model.XInRow(row, pos), xs[pos - start]) << "row " << r << ", place " << pos;
            if (pos == end)
                break;
        }
        for (const std::int64_t x :
            {std::int64_t{-3}, std::int64_t{0}, xs.back() / 3, xs.back() / 2 + 1, xs.back() - 1, xs.back() + 7}) {
            ASSERT_EQ(model.PlaceInRow(row, x), start + NaiveNearest(xs, x)) << "row " << r << ", x " << x;
        }
        // Bytes' two edges and the middle between them.
        for (std::size_t i = 0; i + 1 < xs.size(); i += std::max<std::size_t>(1, stride / 7)) {
            for (const std::int64_t x : {xs[i], (xs[i] + xs[i + 1]) / 2, (xs[i] + xs[i + 1] + 1) / 2})
                ASSERT_EQ(model.PlaceInRow(row, x), start + NaiveNearest(xs, x)) << "row " << r << ", x " << x;
        }
    }
    if (model.LayoutDone()) {
        EXPECT_EQ(model.WidestRow(), widest);
    } else {
        EXPECT_LE(model.WidestRow(), widest);
    }
}

struct WidthsRow : NamedRow {
    std::string text;
    std::size_t stride; // places checked
};

class LineWidthsOfTexts : public ::testing::TestWithParam<WidthsRow> {};

TEST_P(LineWidthsOfTexts, PlacesAndWidthsAreThoseOfThePenWalked)
{
    const Advances advances = OddWidths();
    TextModel model;
    model.SetLayout(advances, 0);
    model.SetText(GetParam().text);
    // Measured in part, then whole: the answers are the same, and the
    // widest is the widest so far.
    model.AdvanceLayout(20'000);
    ASSERT_NO_FATAL_FAILURE(ExpectWidths(model, GetParam().text, advances, GetParam().stride));
    model.CompleteLayout();
    ASSERT_NO_FATAL_FAILURE(ExpectWidths(model, GetParam().text, advances, GetParam().stride));
}

std::string Lines(std::initializer_list<std::size_t> sizes, const std::string& lineBreak)
{
    std::string text;
    unsigned seed = 1;
    for (const std::size_t size : sizes)
        text += LongLine(size, seed++) + lineBreak;
    return text;
}

std::string ShortLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(i % 97) + "\t" + std::string(static_cast<std::size_t>(i % 13), 'w') + "\r\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(Texts, LineWidthsOfTexts,
    ::testing::Values(WidthsRow{"Empty", "", 1},
        WidthsRow{"OneShortLine", "abc", 1},
        WidthsRow{"Tabs", "a\tbc\t\td\t", 1},
        WidthsRow{"OneLineOfManyBlocks", LongLine(100'000, 7), 997},
        WidthsRow{"TabsOnlyAcrossBlocks", std::string(40'000, '\t') + "x", 991},
        WidthsRow{"LongAndShortLines", Lines({3, 50'000, 0, 17'000, 40'000, 5}, "\r\n"), 1009},
        WidthsRow{"LoneCrAndLf", Lines({20'000, 30'000, 2}, "\r") + Lines({20'000, 1}, "\n"), 1013},
        WidthsRow{"WidestLineLast", Lines({10, 20}, "\r\n") + LongLine(60'000, 3), 1019},
        WidthsRow{"ManyShortLines", ShortLines(3'000), 1}),
    RowName);

// Edits of a text of long lines: after each, every place and width is
// still the walked pen's, the widest included.
struct WidthsEdit {
    const char* name;
    // A place from the end of the text when negative.
    std::ptrdiff_t pos;
    std::size_t removed;
    std::string inserted;
};

TEST(LineWidths, FollowEditsWithoutMeasuringTheLineAgain)
{
    const Advances advances = OddWidths();
    TextModel model;
    model.SetLayout(advances, 0);
    std::string text = Lines({30'000, 2, 90'000, 7}, "\r\n") + LongLine(45'000, 9);
    model.SetText(text);
    model.CompleteLayout();
    const std::vector<WidthsEdit> edits{
        {"AKeyAtTheEnd", -1, 0, "x"},
        {"BackspaceAtTheEnd", -2, 1, ""},
        {"ATabAtTheStartOfTheWidestLine", 30'004, 0, "\t"},
        {"TheWidestLineCutInTwo", 70'000, 0, "\r\n"},
        {"JoinedAgain", 70'000, 2, ""},
        {"TheWidestLineTakenAway", 30'004, 90'002, ""},
        {"ALineBreakInALongLine", 100, 0, "\n"},
        {"ABlockOfTabs", 5, 0, std::string(20'000, '\t')},
        {"EverythingButALittle", 10, 200'000, ""},
    };
    for (const WidthsEdit& edit : edits) {
        const std::size_t pos = edit.pos < 0 ? text.size() - static_cast<std::size_t>(-edit.pos - 1)
                                             : std::min(static_cast<std::size_t>(edit.pos), text.size());
        const std::size_t removed = std::min(edit.removed, text.size() - pos);
        model.Replace(pos, removed, edit.inserted);
        text.replace(pos, removed, edit.inserted);
        EXPECT_TRUE(model.LayoutDone()) << edit.name;
        ASSERT_NO_FATAL_FAILURE(ExpectWidths(model, text, advances, 4999)) << edit.name;
    }
    model.Replace(0, model.Size(), "");
    EXPECT_EQ(model.WidestRow(), 0) << "an empty text";
    model.Undo();
    ASSERT_NO_FATAL_FAILURE(ExpectWidths(model, text, advances, 4999)) << "undone";
}

TEST(LineWidths, NewAdvancesMeasureTheLinesAgainAsTheyAreLaidOut)
{
    TextModel model;
    model.SetLayout(OddWidths(), 0);
    const std::string text = Lines({40'000, 3}, "\r\n");
    model.SetText(text);
    model.CompleteLayout();
    std::array<std::int32_t, 256> widths{};
    widths.fill(3);
    widths['\t'] = 17;
    const Advances other(widths);
    model.SetLayout(other, 0);
    EXPECT_FALSE(model.LayoutDone());
    ASSERT_NO_FATAL_FAILURE(ExpectWidths(model, text, other, 3001));
    model.LayOutThrough(20'000);
    ASSERT_NO_FATAL_FAILURE(ExpectWidths(model, text, other, 3001));
    model.CompleteLayout();
    ASSERT_NO_FATAL_FAILURE(ExpectWidths(model, text, other, 3001));
}

TEST(LineWidths, AWholeTextKeptForUndoIsMeasuredAgainWhenTheAdvancesChanged)
{
    TextModel model;
    model.SetLayout(OddWidths(), 0);
    const std::string first = Lines({40'000}, "\r\n");
    model.SetText(first);
    model.CompleteLayout();
    model.SetText("second");
    std::array<std::int32_t, 256> widths{};
    widths.fill(5);
    widths['\t'] = 11;
    model.SetLayout(Advances(widths), 0);
    model.Undo();
    ASSERT_NO_FATAL_FAILURE(ExpectWidths(model, first, Advances(widths), 2003));
    model.CompleteLayout();
    ASSERT_NO_FATAL_FAILURE(ExpectWidths(model, first, Advances(widths), 2003));
}

TEST(LineWidths, AMemoThatWrapsMeasuresNothingAndHasNoWidest)
{
    TextModel model;
    model.SetLayout(OddWidths(), 40 * Advances::Unit);
    model.SetText(LongLine(30'000, 4));
    model.CompleteLayout();
    EXPECT_FALSE(model.Widths().On());
    EXPECT_EQ(model.WidestRow(), 0);
    // Its rows are walked.
    const TextModel::Row row = model.RowAt(3);
    EXPECT_EQ(model.RowWidth(row), NaivePlaces(model.Text(), row.start, row.end, OddWidths()).back());
}

// Runs join one after the other: the run of two pieces is the second run
// after the first, from any place of the pen.
TEST(PenRun, TheRunOfTwoPiecesIsOneAfterTheOther)
{
    const Advances advances = OddWidths();
    std::mt19937 random(5);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes;
        for (std::size_t n = random() % 12; n > 0; --n)
            bytes += random() % 4 == 0 ? '\t' : static_cast<char>('a' + random() % 26);
        const std::size_t cut = bytes.empty() ? 0 : random() % (bytes.size() + 1);
        const PenRun whole = PenRun::Of(bytes, advances);
        const PenRun joined = PenRun::Of(bytes.substr(0, cut), advances)
                                  .Then(PenRun::Of(bytes.substr(cut), advances), advances);
        ASSERT_EQ(joined, whole) << bytes << " cut at " << cut;
        const std::int64_t from = static_cast<std::int64_t>(random() % 5000);
        std::int64_t x = from;
        for (const char byte : bytes)
            x = advances.Next(x, static_cast<unsigned char>(byte));
        ASSERT_EQ(whole.From(from, advances), x) << bytes << " from " << from;
    }
}

} // namespace

} // namespace bytrow::test
