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
void ExpectIndexOf(const LineIndex& index, const TextBuffer& text, const std::string& bytes, std::size_t stride = 1,
    std::size_t near = 0)
{
    const Lines lines = LinesByHand(bytes);
    ASSERT_EQ(index.Lines(), lines.starts.size());
    const auto checked = [&](std::size_t at, std::size_t nearAt) {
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

// Bytes appended at the end as runs of known lengths, each with its line
// break, the index taking their blocks from the lengths alone: the same
// lines as an index built from the whole text, whatever the runs' sizes
// against the blocks.
struct AppendedRunsRow : NamedRow {
    std::string before;
    // The runs' bytes, and "\r\n", "\r", "\n" or "" after each.
    std::vector<std::pair<std::size_t, std::string>> runs;
};

class LineIndexAppend : public ::testing::TestWithParam<AppendedRunsRow> {};

TEST_P(LineIndexAppend, GivesTheLinesOfABuiltIndex)
{
    TextBuffer text;
    text.Insert(0, GetParam().before);
    LineIndex index;
    index.Build(text);
    std::string bytes = GetParam().before;
    std::vector<LineIndex::Run> runs;
    for (const auto& [length, lineBreak] : GetParam().runs) {
        for (std::size_t i = 0; i < length; ++i)
            bytes += static_cast<char>('a' + i % 26);
        bytes += lineBreak;
        runs.push_back({length, lineBreak.size()});
    }
    text.Insert(text.Size(), bytes.substr(GetParam().before.size()));
    const LineIndex::Edit edit = index.Append(runs);
    EXPECT_EQ(edit.removed.size(), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectIndexOf(index, text, bytes, bytes.size() > 100'000 ? 97 : 1));
    LineIndex built;
    built.Build(text);
    for (const std::size_t longer : {0, 1, 5, 16383, 16384, 40000}) {
        for (std::size_t line = 0; line < built.Lines(); line += 1 + built.Lines() / 50) {
            const LineIndex::LinePlace from{line, built.LineStart(line, text)};
            const LineIndex::LinePlace want = built.NextLineLongerThan(from, longer, text);
            const LineIndex::LinePlace got = index.NextLineLongerThan(from, longer, text);
            ASSERT_EQ(got.line, want.line) << "from line " << line << ", longer than " << longer;
            ASSERT_EQ(got.start, want.start) << "from line " << line << ", longer than " << longer;
        }
    }
    // Taken back, it is the index of the text before.
    text.Remove(GetParam().before.size(), text.Size() - GetParam().before.size());
    index.Revert(edit);
    ASSERT_NO_FATAL_FAILURE(ExpectIndexOf(index, text, GetParam().before));
}

std::vector<std::pair<std::size_t, std::string>> Rows(std::size_t count, std::size_t bytes,
    const std::string& lineBreak)
{
    return std::vector<std::pair<std::size_t, std::string>>(count, {bytes, lineBreak});
}

std::vector<std::pair<std::size_t, std::string>> OpenRows(std::size_t count, std::size_t bytes)
{
    // The CR LF before each row: the first ends the line before, the last
    // row has none.
    std::vector<std::pair<std::size_t, std::string>> runs{{0, "\r\n"}};
    for (std::size_t i = 0; i + 1 < count; ++i)
        runs.push_back({bytes, "\r\n"});
    runs.push_back({bytes, ""});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Runs, LineIndexAppend,
    ::testing::Values(AppendedRunsRow{"ToAnEmptyText", "", Rows(3, 80, "\r\n")},
        AppendedRunsRow{"NothingAppended", "abc\r\n", {}},
        AppendedRunsRow{"EmptyRuns", "abc", {{0, ""}, {0, ""}}},
        AppendedRunsRow{"AfterCrLf", "x\r\ny\r\n", Rows(5, 7, "\r\n")},
        AppendedRunsRow{"AfterALoneCr", "x\r", Rows(5, 7, "\r\n")},
        AppendedRunsRow{"AfterALoneLf", "x\n", Rows(5, 7, "\r\n")},
        AppendedRunsRow{"BeforeEachRowAfterTextWithoutBreak", "abc", OpenRows(6, 9)},
        AppendedRunsRow{"LoneBreaks", "", {{3, "\r"}, {1, "\n"}, {0, "\n"}, {0, "\r"}, {2, ""}}},
        AppendedRunsRow{"NoBreakAtTheEnd", "a\r\n", {{5, "\r\n"}, {6, ""}}},
        AppendedRunsRow{"ARunLongerThanABlock", "ab", {{40'000, "\r\n"}, {3, "\r\n"}}},
        AppendedRunsRow{"ARunOfManyBlocksWithoutBreak", "", {{50'000, ""}}},
        AppendedRunsRow{"BreaksAtTheBlocksEdges", "", Rows(2000, 15, "\r\n")},
        AppendedRunsRow{"AfterABigText", std::string(40'000, 'z'), Rows(3000, 82, "\r\n")}),
    RowName);

// A text indexed a piece at a time as it is written, against the index
// built from the whole: the same lines however the pieces fall, a CR LF cut
// between two of them among them.
struct PiecesRow : NamedRow {
    std::vector<std::string> pieces;
};

class LineIndexPieces : public ::testing::TestWithParam<PiecesRow> {};

TEST_P(LineIndexPieces, GiveTheLinesOfTheWholeText)
{
    std::string bytes;
    LineIndex index;
    index.BeginPieces();
    for (const std::string& piece : GetParam().pieces) {
        bytes += piece;
        index.AddPiece(piece);
    }
    index.EndPieces();
    TextBuffer text;
    text.Insert(0, bytes);
    ASSERT_NO_FATAL_FAILURE(ExpectIndexOf(index, text, bytes, bytes.size() > 100'000 ? 89 : 1));
    LineIndex built;
    built.Build(text);
    ASSERT_EQ(index.Lines(), built.Lines());
    for (const std::size_t longer : {0, 1, 3, 16383, 16384, 40000}) {
        for (std::size_t line = 0; line < built.Lines(); line += 1 + built.Lines() / 50) {
            const LineIndex::LinePlace from{line, built.LineStart(line, text)};
            const LineIndex::LinePlace want = built.NextLineLongerThan(from, longer, text);
            const LineIndex::LinePlace got = index.NextLineLongerThan(from, longer, text);
            ASSERT_EQ(got.line, want.line) << "from line " << line << ", longer than " << longer;
            ASSERT_EQ(got.start, want.start) << "from line " << line << ", longer than " << longer;
        }
    }
    // An edit after it finds the blocks as an edit of a built index does.
    const std::size_t pos = bytes.size() / 2;
    text.Insert(pos, "\n");
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pos), '\n');
    index.Update(text, pos, 0, 1);
    ASSERT_NO_FATAL_FAILURE(ExpectIndexOf(index, text, bytes, bytes.size() > 100'000 ? 89 : 1, pos));
}

std::vector<std::string> Cut(const std::string& text, std::size_t every)
{
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < text.size(); at += every)
        pieces.push_back(text.substr(at, every));
    return pieces;
}

std::string Values(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "5A\r\n";
    return text;
}

// Lines of 1 to 9 bytes, most ending in CR LF, some in a lone CR or LF: their
// breaks fall at every place of eight bytes, and of a block's edge.
std::string MixedLines(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text.append(1 + i % 9, 'v');
        text += i % 7 == 3 ? "\r" : i % 11 == 5 ? "\n" : "\r\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(Texts, LineIndexPieces,
    ::testing::Values(PiecesRow{"Empty", {}}, PiecesRow{"EmptyPieces", {"", "", ""}},
        PiecesRow{"NoLineBreakAtTheEnd", {"ab\r\ncd"}}, PiecesRow{"LoneCrs", {"a\rb\r", "\r", "c"}},
        PiecesRow{"LoneLfs", {"\n", "a\n\nb", "\n"}}, PiecesRow{"CrLfSplitAcrossPieces", {"a\r", "\nb\r", "\n"}},
        PiecesRow{"CrThenLfAfterAnEmptyPiece", {"a\r", "", "\nb"}}, PiecesRow{"LfThenCrAcrossPieces", {"a\n", "\rb"}},
        PiecesRow{"ACrAtTheVeryEnd", {"a", "\r"}}, PiecesRow{"CrLfAtEveryBlockEdge", Cut(Values(30'000), 16384)},
        PiecesRow{"ValuesInOddPieces", Cut(Values(30'000), 1000 * 1000 + 1)},
        PiecesRow{"MixedLinesWhole", {MixedLines(20'000)}},
        PiecesRow{"MixedLinesInOddPieces", Cut(MixedLines(20'000), 4093)},
        PiecesRow{"OneLineOfManyBlocks", Cut(std::string(70'000, 'x'), 7)},
        PiecesRow{"ByteByByte", Cut("ab\r\n\r\r\n\n\rcd\r", 1)}),
    RowName);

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
    std::size_t from;  // line to start at
    std::size_t bytes; // longer than this
    std::size_t found; // the line, or the line count for none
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
