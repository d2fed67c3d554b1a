/*
 * Checks LineIndex against the line starts and ends found by a plain scan of the same bytes. Where
 * a test edits, it changes a TextBuffer and a plain string alike, and then tells the index the
 * place and the sizes removed and inserted. ExpectIndexOf compares the two views in both
 * directions, from line to place and from place to line, in full or by a sample. The search for
 * long lines has a table of its own.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/LineBreakRow.h"
#include "tests/support/NamedRow.h"
#include "tests/support/Sanitized.h"
#include "textmodel/LineIndex.h"
#include "textmodel/TextBuffer.h"

namespace bytrow::test {

namespace {

// Where each line of `text` starts and ends, found by hand.
struct Lines {
    std::vector<std::size_t> starts;
    std::vector<std::size_t> ends;
};

// Ends leave out the break: "a\r\nb" gives starts 0, 3 and ends 1, 4. A text that ends in a break
// gets an empty last line, and an empty text has one line, from 0 to 0.
Lines LinesByHand(const std::string& text)
{
    Lines lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.starts.push_back(start);
        lines.ends.push_back(end);
        if (end == text.size())
            return lines;
        // CR LF is one break of two bytes, while LF CR is two breaks. The size is tested before
        // the byte after the CR is read, for a CR may end the text.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

// Checks every line, or with a `stride` every stride-th line and place (and
// the lines around `near`).
void ExpectIndexOf(const LineIndex& index, const TextBuffer& text, const std::string& bytes,
    std::size_t stride = 1, std::size_t near = 0)
{
    const Lines lines = LinesByHand(bytes);
    ASSERT_EQ(index.Lines(), lines.starts.size());
    const auto checked = [&](std::size_t at, std::size_t nearAt) {
        // Up to 39 away on either side counts as near. Adding 40 to `at` rather than taking it
        // from `nearAt` keeps the unsigned numbers from wrapping below zero.
        return at % stride == 0 || (at + 40 > nearAt && at < nearAt + 40);
    };
    const std::size_t nearLine = static_cast<std::size_t>(
        std::upper_bound(lines.starts.begin(), lines.starts.end(), near) - lines.starts.begin());
    for (std::size_t line = 0; line < lines.starts.size(); ++line) {
        if (!checked(line, nearLine))
            continue;
        ASSERT_EQ(index.LineStart(line, text), lines.starts[line]) << "line " << line;
        ASSERT_EQ(index.LineEnd(line, text), lines.ends[line]) << "line " << line;
    }
    std::size_t line = 0;
    // The place after the last byte is checked too, and belongs to the last line.
    for (std::size_t pos = 0; pos <= bytes.size(); ++pos) {
        while (line + 1 < lines.starts.size() && lines.starts[line + 1] <= pos)
            ++line;
        if (!checked(pos, near))
            continue;
        // A place between a CR and its LF is still in the CR's line: the
        // next line starts after the LF.
        ASSERT_EQ(index.LineOf(pos, text), line) << "place " << pos;
    }
}

class LineIndexBreaks : public ::testing::TestWithParam<LineBreakRow> {};

TEST_P(LineIndexBreaks, LinesAreThoseOfTheText)
{
    TextBuffer text;
    text.Insert(0, GetParam().text);
    LineIndex index;
    index.Build(text);
    ExpectIndexOf(index, text, GetParam().text);
    // The lines shown, an empty last line not counted.
    std::size_t shown = index.Lines();
    // The last line is empty when it starts at the end of the text: "a\n" has two lines in the
    // index but one shown, and an empty text has one and shows none.
    if (index.LineStart(index.Lines() - 1, text) == text.Size())
        --shown;
    EXPECT_EQ(shown, GetParam().lines.size());
}

INSTANTIATE_TEST_SUITE_P(Breaks, LineIndexBreaks, ::testing::ValuesIn(LineBreakRows()), RowName);

// Texts of many blocks, with CR LF, lone CRs and LFs at and around the
// places where blocks are cut, edited where an edit joins or parts a CR and
// an LF across a block's edge.
TEST(LineIndexBlocks, BreaksAtBlockEdgesThroughEdits)
{
    std::string bytes;
    // The fixed seed repeats the same text and edits, so a failing edit can be reached again by
    // its number.
    std::mt19937 random(7);
    const std::string units[] = {"\r\n", "\r", "\n", "ab", "c", "\r\r\n", "\n\r"};
    while (bytes.size() < 100'000)
        bytes += units[random() % std::size(units)];
    TextBuffer text;
    text.Insert(0, bytes);
    LineIndex index;
    index.Build(text);
    ExpectIndexOf(index, text, bytes);

    for (int edit = 0; edit < (Sanitized ? 40 : 300); ++edit) {
        // Near a multiple of 16 KB, where blocks are cut at first.
        const std::size_t edge = (1 + random() % 5) * 16384;
        // From three bytes before the edge to two after it, so the bytes removed, at most three,
        // can lie before the edge, across it or behind it.
        const std::size_t pos = std::min(bytes.size(), edge - 3 + random() % 6);
        const std::size_t removed = std::min<std::size_t>(bytes.size() - pos, random() % 4);
        // Cut to at most two bytes, "\r\n" may go in whole, as a lone CR or not at all; in the
        // last case the edit only removes.
        const std::string inserted = units[random() % std::size(units)].substr(0, random() % 3);
        text.Remove(pos, removed);
        text.Insert(pos, inserted);
        bytes.replace(pos, removed, inserted);
        // One call covers the removal and the insertion, made when the buffer already holds the
        // new text.
        index.Update(text, pos, removed, inserted.size());
        // A failed ASSERT in the helper leaves only the helper; the macro around it ends the test
        // at the first bad edit.
        ASSERT_NO_FATAL_FAILURE(ExpectIndexOf(index, text, bytes, 997, pos)) << "after edit " << edit;
    }
}

TEST(LineIndexBlocks, BigInsertAndRemoveRecountOnlyWhatChanged)
{
    TextBuffer text;
    LineIndex index;
    index.Build(text);
    std::string bytes;
    std::string rows;
    for (int i = 0; i < 20'000; ++i)
        rows += "0x55,0x8B,\r\n";
    // Each insertion is 20,000 rows of 12 bytes, 240,000 in all: first into the empty text, then
    // inside the first row, then amid many rows.
    for (const std::size_t pos : {0u, 7u, 100'000u}) {
        const std::size_t at = std::min(pos, bytes.size());
        text.Insert(at, rows);
        bytes.insert(at, rows);
        index.Update(text, at, 0, rows.size());
        ASSERT_NO_FATAL_FAILURE(ExpectIndexOf(index, text, bytes, 97, at));
    }
    // Takes 300,000 of the 720,000 bytes, beginning in the middle of a line.
    text.Remove(5, 300'000);
    bytes.erase(5, 300'000);
    index.Update(text, 5, 300'000, 0);
    ExpectIndexOf(index, text, bytes, 97, 5);
}

struct LongLineRow : NamedRow {
    std::string text;
    std::size_t from;   // line to start at
    std::size_t bytes;  // longer than this
    std::size_t found;  // the line, or the line count for none
};

class LineIndexLongLines : public ::testing::TestWithParam<LongLineRow> {};

TEST_P(LineIndexLongLines, NextLineLongerThan)
{
    TextBuffer text;
    text.Insert(0, GetParam().text);
    LineIndex index;
    index.Build(text);
    // The search takes a line together with its start, so the two must agree.
    const LineIndex::LinePlace from{GetParam().from, index.LineStart(GetParam().from, text)};
    const LineIndex::LinePlace found = index.NextLineLongerThan(from, GetParam().bytes, text);
    EXPECT_EQ(found.line, GetParam().found);
    if (found.line < index.Lines())
        EXPECT_EQ(found.start, index.LineStart(found.line, text));
    else
        EXPECT_EQ(found.start, text.Size());
}

const std::string Blocks(std::size_t bytes, char fill)
{
    return std::string(bytes, fill);
}

INSTANTIATE_TEST_SUITE_P(Texts, LineIndexLongLines,
    ::testing::Values(LongLineRow{"Empty", "", 0, 3, 1},
        LongLineRow{"NoneLonger", "ab\r\nabc\nab", 0, 3, 3},
        LongLineRow{"BreakNotCounted", "abc\r\nabc\r\n", 0, 3, 3},
        LongLineRow{"Second", "ab\r\nabcd\r\nabcdef", 0, 3, 1},
        LongLineRow{"FromTheLineItself", "abcd\r\nab\r\nabcd", 0, 3, 0},
        LongLineRow{"FromALaterLine", "abcd\r\nab\r\nabcd", 1, 3, 2},
        LongLineRow{"LastLineWithoutBreak", "ab\nab\nabcd", 0, 3, 2},
        LongLineRow{"AcrossBlocks", "ab\n" + Blocks(40'000, 'x') + "\nab", 0, 30'000, 1},
        LongLineRow{"InsideABlockAfterShortOnes",
            [] {
                std::string text;
                for (int i = 0; i < 10'000; ++i)
                    text += "55\r\n";
                return text + Blocks(50, 'y') + "\r\n55";
            }(),
            0, 40, 10'000},
        LongLineRow{"ManyShortLinesOnly",
            [] {
                // 30,000 breaks make 30,001 lines, the last one empty. Lines of exactly 2 bytes
                // are not longer than 2, so none is found.
                std::string text;
                for (int i = 0; i < 30'000; ++i)
                    text += "8B\r\n";
                return text;
            }(),
            5, 2, 30'001}),
    RowName);

} // namespace

} // namespace bytrow::test
