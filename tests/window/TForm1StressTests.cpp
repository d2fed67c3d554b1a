#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QPushButton>

#include "memo/TMemo.h"
#include "textmodel/TextModel.h"
#include "conversions/ByteImage.h"
#include "conversions/EConvertError.h"
#include "conversions/LineText.h"
#include "conversions/LiteralRows.h"
#include "conversions/SourceSplitting.h"
#include "tests/support/DisplayedLines.h"
#include "tests/support/NamedRow.h"
#include "tests/support/Sanitized.h"
#include "tests/support/TestFiles.h"
#include "tests/window/FormTest.h"
#include "tests/memo/MemoLines.h"

namespace bytrow::test {

// Huge and hostile input through the real window: nothing crashes, hangs or
// writes past an end, and every command afterwards does what the memos show.
// What each command should give is worked out by the conversions' own
// functions, which their own tests check; here the window must hand them
// what the memos show and show what they give.

namespace {

// Under AddressSanitizer the biggest texts shrink (see Sanitized).
constexpr std::size_t MB = 1024 * 1024;
constexpr std::size_t RandomTextSize = (Sanitized ? 2 : 50) * MB;
constexpr std::size_t LongLineSize = (Sanitized ? 2 : 10) * MB;

// The same bytes on every run: byte values from `lowest` to 0xFF.
std::string RandomBytes(std::size_t size, unsigned lowest, std::uint64_t seed)
{
    std::string bytes(size, '\0');
    std::uint64_t state = seed;
    const unsigned span = 256 - lowest;
    for (char& byte : bytes) {
        // splitmix64
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        byte = static_cast<char>(lowest + static_cast<unsigned>(z >> 32) % span);
    }
    return bytes;
}

class StressTest : public FormTest {
protected:
    // Every displayed line of Memo1 holds bytes of one line of its text, none
    // is longer than a line is read, and together they show every byte of
    // the text once, in order.
    void ExpectMemo1ShowsItsTextInLines(const LineList& lines) const
    {
        for (std::size_t j = 0; j < lines.size(); ++j) {
            ASSERT_LE(lines[j].size(), 4096u) << "line " << j;
            ASSERT_EQ(lines[j].find_first_of("\r\n"), std::string::npos) << "line " << j;
        }
        EXPECT_TRUE(Joined(lines) == WithoutLineBreaks(form->Memo1->Text())) << "the lines do not join to the text";
    }

    // Runs "-->>", "Save B.txt" and "Sqve B.bin" on the memos as they stand
    // and checks each against what Memo1 shows.
    void ExpectEveryCommandWorks()
    {
        const std::string memo1 = form->Memo1->Text();
        const LineList lines = MemoLines(*form->Memo1);
        ExpectMemo1ShowsItsTextInLines(lines);

        const std::string earlierRows = "0x01,\r\n";
        form->Memo2->SetText(earlierRows);
        EXPECT_TRUE(Click(form->Button3).empty());
        const std::string memo2 = form->Memo2->Text();
        EXPECT_TRUE(memo2 == earlierRows + TextForm(BuildLiteralRows(lines))) << "\"-->>\" appended other rows";
        EXPECT_TRUE(form->Memo1->Text() == memo1) << "\"-->>\" changed Memo1";

        EXPECT_TRUE(Click(form->Button1).empty());
        EXPECT_TRUE(FileBytes("b.txt") == memo2) << "b.txt is not Memo2's text";

        std::string bytes;
        std::optional<EConvertError> failure;
        try {
            bytes = BuildByteImage(lines);
        } catch (const EConvertError& badLine) {
            failure = badLine;
        }
        PutFile("b.bin", "earlier");
        const std::vector<SeenBox> boxes = Click(form->Button4);
        ASSERT_EQ(boxes.size(), 1u);
        if (failure) {
            EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
            EXPECT_EQ(boxes[0].text, Latin1(failure->Message() + "."));
            EXPECT_EQ(FileBytes("b.bin"), "earlier");
        } else {
            EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
            EXPECT_EQ(boxes[0].text, "ok");
            EXPECT_TRUE(FileBytes("b.bin") == bytes) << "b.bin is not the bytes of Memo1's lines";
        }
        EXPECT_TRUE(form->Memo1->Text() == memo1) << "\"Sqve B.bin\" changed Memo1";
        EXPECT_TRUE(form->Memo2->Text() == memo2) << "\"Sqve B.bin\" changed Memo2";
    }

    // The pieces of Memo1's text line `docLine`, which are displayed lines
    // `first` on of `lines`, are where the memo paints them: piece k starts at
    // the left edge k rows below the line's first row, and the byte before it
    // is a row higher. Checks `checked` pieces at either end of the line.
    void ExpectPiecesWhereTheMemoShowsThem(const LineList& lines, std::size_t first, std::size_t docLine,
        std::size_t checked) const
    {
        const TMemo& memo = *form->Memo1;
        const TextModel& model = memo.Model();
        const RowLayout::Starts* starts = model.Layout().StartsOf(docLine);
        ASSERT_NE(starts, nullptr);
        const std::size_t pieces = starts->size() + 1;
        ASSERT_LE(first + pieces, lines.size());
        std::size_t position = model.LineStart(docLine);
        const QRect top = memo.CharacterRect(position);
        for (std::size_t k = 0; k < pieces; ++k) {
            if (k < checked || k + checked >= pieces) {
                const QRect start = memo.CharacterRect(position);
                EXPECT_EQ(start.top() - top.top(), static_cast<int>(k) * top.height()) << "start of piece " << k;
                EXPECT_EQ(start.left(), top.left()) << "start of piece " << k;
                if (k > 0) {
                    EXPECT_EQ(memo.CharacterRect(position - 1).top() - top.top(), static_cast<int>(k - 1) * top.height())
                        << "end of piece " << k - 1;
                }
            }
            position += lines[first + k].size();
        }
        EXPECT_EQ(position, model.LineEnd(docLine));
    }

    // Loads `file` as "a.txt" and checks Memo1 against the rule of the load.
    void Load(const std::string& file)
    {
        PutFile("a.txt", file);
        form->Memo1->SetText("earlier\r\n");
        EXPECT_TRUE(Click(form->Button2).empty());
        EXPECT_TRUE(form->Memo1->Text() == SourceTokensText(file)) << "Memo1 is not the tokens of a.txt";
    }
};

} // namespace

// ---------------------------------------------------------------------------
// A huge "a.txt"

using HugeATxt = StressTest;

TEST_F(HugeATxt, RandomBytesAreReadUpToTheirFirstNul)
{
    // 50 MB of every byte value: a NUL comes within the first few hundred
    // bytes and ends the input there.
    const std::string file = RandomBytes(50 * MB, 0x00, 1);
    ASSERT_LT(file.find('\0'), 4096u);

    Load(file);

    ExpectEveryCommandWorks();
}

TEST_F(HugeATxt, RandomBytesWithoutNulAreReadWhole)
{
    // Bytes 0x01 to 0xFF: some 200,000 tokens of a few hundred bytes, with
    // line breaks and control bytes inside, most of them too wide for Memo1.
    const std::string file = RandomBytes(RandomTextSize, 0x01, 2);

    Load(file);

    const std::size_t count = LineCount(*form->Memo1);
    EXPECT_GT(count, form->Memo1->Model().TextLines()) << "no line wraps";
    ExpectEveryCommandWorks();
}

TEST_F(HugeATxt, SingleLineWithoutSpacesIsOneValue)
{
    // 10 MB and no space: the whole line is the last value, one line of
    // Memo1 that wraps into some 300,000 pieces.
    const std::string file = RandomBytes(LongLineSize, '!', 3) + "\r\n";
    ASSERT_EQ(file.find(' '), std::string::npos);

    Load(file);

    const LineList lines = MemoLines(*form->Memo1);
    EXPECT_GT(lines.size(), LongLineSize / 100);
    ExpectPiecesWhereTheMemoShowsThem(lines, 0, 0, 1000);
    ExpectEveryCommandWorks();
}

// ---------------------------------------------------------------------------
// A line of 100,000 bytes in Memo1: the memo wraps it into pieces that fit
// its width, and every command reads each piece as a line of its own.

struct LongLineRow : NamedRow {
    std::string line;
};

class LongLineInMemo1 : public StressTest, public ::testing::WithParamInterface<LongLineRow> {};

TEST_P(LongLineInMemo1, ShowsInPiecesThatEveryCommandReads)
{
    form->Memo1->SetText("55\r\n" + GetParam().line + "\r\n8B\r\n");

    const LineList lines = MemoLines(*form->Memo1);
    ASSERT_GT(lines.size(), 3u + 10u) << "the long line does not wrap";
    EXPECT_EQ(lines.front(), "55");
    EXPECT_EQ(lines.back(), "8B");
    for (std::size_t j = 1; j + 1 < lines.size(); ++j)
        EXPECT_FALSE(lines[j].empty()) << "piece " << j;
    ExpectPiecesWhereTheMemoShowsThem(lines, 1, 1, lines.size());
    ExpectEveryCommandWorks();
}

INSTANTIATE_TEST_SUITE_P(Lines, LongLineInMemo1,
    ::testing::Values(
        // Too many digits in every piece: "Sqve B.bin" fails at the first one.
        LongLineRow{"Letters", std::string(100'000, 'A')},
        // Every piece a value: one byte per piece, 0x55 (or 0x05 0x05) last.
        LongLineRow{"DigitsEndingIn55", std::string(99'998, '0') + "55"},
        // Words of hexadecimal digits: the pieces break after the blanks.
        LongLineRow{"Words",
            [] {
                std::string line;
                while (line.size() < 100'000)
                    line += "DEADBEEF 00c0ffee 7f ";
                return line;
            }()}),
    RowName);

// ---------------------------------------------------------------------------
// A Memo2 of 1,000,000 rows

using HugeMemo2 = StressTest;

TEST_F(HugeMemo2, MillionRowsAreSavedByteForByte)
{
    const std::size_t rows = Sanitized ? 100'000 : 1'000'000;
    const std::string row = "0x55,0x8B,0xEC,0x83,0xEC,0x10,0x53,0x56,0x57,0x8B,0x7D,0x08,0x33,0xF6,0x3B,0xFE,\r\n";
    std::string text;
    text.reserve(rows * row.size());
    for (std::size_t i = 0; i < rows; ++i)
        text += row;
    form->Memo2->SetText(text);
    form->Memo1->SetText("C3\r\n");

    EXPECT_TRUE(Click(form->Button3).empty());
    EXPECT_TRUE(Click(form->Button1).empty());

    text += "0xC3,\r\n";
    EXPECT_EQ(LineCount(*form->Memo2), rows + 1);
    EXPECT_TRUE(form->Memo2->Text() == text) << "Memo2 is not the rows and the one appended";
    EXPECT_TRUE(FileBytes("b.txt") == text) << "b.txt is not Memo2's text";
}

} // namespace bytrow::test
