#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/SourceSplitting.h"
#include "conversions/SourceTokensWriter.h"
#include "tests/support/NamedRow.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/TestFiles.h"
#include "textmodel/IndexedText.h"
#include "textmodel/LineIndex.h"
#include "textmodel/TextBuffer.h"

namespace bytrow::test {

namespace {

// The index made as the text was written finds every line, every place's
// line and every long line where the index built after over the whole text
// finds them.
void ExpectIndexAsBuilt(const LineIndex& index, const std::string& bytes)
{
    TextBuffer text;
    text.Insert(0, bytes);
    LineIndex built;
    built.Build(text);
    ASSERT_EQ(index.Lines(), built.Lines());
    const std::size_t stride = 1 + built.Lines() / 200;
    for (std::size_t line = 0; line < built.Lines(); line += stride) {
        ASSERT_EQ(index.LineStart(line, text), built.LineStart(line, text)) << "line " << line;
        ASSERT_EQ(index.LineEnd(line, text), built.LineEnd(line, text)) << "line " << line;
    }
    const std::size_t placeStride = 1 + bytes.size() / 2000;
    for (std::size_t pos = 0; pos <= bytes.size(); pos += placeStride)
        ASSERT_EQ(index.LineOf(pos, text), built.LineOf(pos, text)) << "place " << pos;
    ASSERT_EQ(index.LineOf(bytes.size(), text), built.LineOf(bytes.size(), text));
    for (const std::size_t longer : {0, 1, 2, 16383, 40000}) {
        const LineIndex::LinePlace from{0, 0};
        const LineIndex::LinePlace want = built.NextLineLongerThan(from, longer, text);
        const LineIndex::LinePlace got = index.NextLineLongerThan(from, longer, text);
        ASSERT_EQ(got.line, want.line) << "longer than " << longer;
        ASSERT_EQ(got.start, want.start) << "longer than " << longer;
    }
}

struct FileRow : NamedRow {
    std::string bytes;
};

// The bytes of a.txt: their text is made of CR LF breaks only, but a.txt's
// own line ends of every kind, its spaces and its end decide where the
// writer's runs end and what Finish cuts back after the last space.
std::vector<FileRow> FileRows()
{
    const std::string longToken(40000, 'x');
    return {
        {"Empty", ""},
        {"OneValueNoLineEnd", "5A"},
        {"TwoValuesNoLineEnd", "5A 8B"},
        {"SpaceAtTheEnd", "5A 8B "},
        {"LoneCrAndLoneLf", "5A\r8B\nC3"},
        {"CrLfEach", "5A\r\n8B\r\n"},
        {"LineEndsAndBlanksAfterTheLastSpace", "5A 8B \r\n\t\r"},
        {"LineEndsAndBlanksAfterTheLastValue", "5A 8B\r\n\t \x1a"},
        {"OnlySpaces", "   "},
        {"OnlyLineEnds", "\r\n\n\r\r"},
        {"NulStops", std::string("5A 8B\0 C3 D4\r\n", 14)},
        {"NulFirst", std::string("\0 5A", 4)},
        {"NulAfterACr", std::string("5A\r\0\n8B", 7)},
        {"TokenLongerThanABlock", longToken + " 5A\r\n" + longToken},
        {"LinesLongerThanABlockInOneToken", longToken + "\r\n" + longToken + "\n" + longToken},
    };
}

using IndexedTextFileTest = TempDirTestWithParam<FileRow>;

TEST_P(IndexedTextFileTest, LoadsTheTextOfTheLoadWithTheIndexBuildFinds)
{
    PutFile("a.txt", GetParam().bytes);
    const IndexedText loaded = IndexedText::LoadSourceTokens("a.txt");
    ASSERT_EQ(loaded.text, LoadSourceTokens("a.txt"));
    ExpectIndexAsBuilt(loaded.index, loaded.text);
}

INSTANTIATE_TEST_SUITE_P(Files, IndexedTextFileTest, ::testing::ValuesIn(FileRows()), RowName);

// The writer handed a.txt cut in two and three anywhere: its runs make the
// text it finishes, and the index of them is the built one.
TEST(IndexedTextPieces, RunsAreTheTextAndIndexAsBuiltWhereverThePiecesAreCut)
{
    for (const FileRow& row : FileRows()) {
        if (row.bytes.size() > 100)
            continue;
        const std::string& bytes = row.bytes;
        for (std::size_t first = 0; first <= bytes.size(); ++first) {
            for (std::size_t second = first; second <= bytes.size(); ++second) {
                std::string runs;
                LineIndex index;
                index.BeginPieces();
                SourceTokensWriter writer([&](std::string_view run) {
                    runs += run;
                    index.AddPiece(run);
                });
                for (const std::string_view piece : {std::string_view(bytes).substr(0, first),
                         std::string_view(bytes).substr(first, second - first), std::string_view(bytes).substr(second)})
                    writer.Write(piece);
                const std::string text = writer.Finish();
                index.EndPieces();
                ASSERT_EQ(text, SourceTokensText(bytes)) << row.name << " cut at " << first << ", " << second;
                ASSERT_EQ(runs, text) << row.name << " cut at " << first << ", " << second;
                ASSERT_NO_FATAL_FAILURE(ExpectIndexAsBuilt(index, text))
                    << row.name << " cut at " << first << ", " << second;
            }
        }
    }
}

// The file is read a megabyte at a time: a line end of a.txt across two
// reads, each kind of it, is one line end in the text and in its index.
struct ReadEdgeRow : NamedRow {
    std::string lineEnd;
};

using IndexedTextReadEdgeTest = TempDirTestWithParam<ReadEdgeRow>;

TEST_P(IndexedTextReadEdgeTest, LineEndAcrossTwoReadsIsOneLineEnd)
{
    constexpr std::size_t readBytes = std::size_t{1} << 20;
    std::string bytes;
    while (bytes.size() + 3 < readBytes - 1)
        bytes += "5A ";
    bytes.resize(readBytes - 1, 'B');
    bytes += GetParam().lineEnd + "C3 D4";
    PutFile("a.txt", bytes);
    const IndexedText loaded = IndexedText::LoadSourceTokens("a.txt");
    ASSERT_TRUE(loaded.text == SourceTokensText(bytes));
    ExpectIndexAsBuilt(loaded.index, loaded.text);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, IndexedTextReadEdgeTest,
    ::testing::Values(ReadEdgeRow{"CrLf", "\r\n"}, ReadEdgeRow{"LoneCr", "\r"}, ReadEdgeRow{"LoneLf", "\n"},
        ReadEdgeRow{"CrThenCrLf", "\r\r\n"}),
    RowName);

} // namespace

} // namespace bytrow::test
