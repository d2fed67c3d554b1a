#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QInputMethodQueryEvent>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "memo/TMemo.h"
#include "memo/TMemoFont.h"
#include "conversions/LineList.h"
#include "tests/support/DisplayedLines.h"
#include "tests/support/LineBreakRow.h"
#include "tests/support/NaiveRows.h"
#include "tests/support/NamedRow.h"
#include "tests/support/TestFiles.h"
#include "tests/support/DesignedPlaces.h"
#include "tests/support/WrapEdge.h"
#include "tests/memo/MemoLines.h"

namespace bytrow::test {

using namespace std::string_literals;

namespace {

// A shown window of a fixed size holding one memo of each kind, laid out like
// the program's window: a narrow wrapping memo and a wider one that scrolls.
class MemoTest : public ::testing::Test {
protected:
    // The children are made in the order words_, none_, button_, and Qt's Tab order follows
    // creation, which the Tab test relies on. The host owns all three as their parent, so the
    // plain pointers last as long as host_ does.
    void SetUp() override
    {
        host_ = std::make_unique<QWidget>();
        host_->resize(600, 480);
        words_ = new TMemo(TMemo::Wrapping::Words, host_.get());
        words_->setGeometry(DesignedMemo1);
        none_ = new TMemo(TMemo::Wrapping::None, host_.get());
        none_->setGeometry(DesignedMemo2);
        button_ = new QPushButton("Button", host_.get());
        button_->setGeometry(DesignedButton1);
        host_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
    }

    static std::pair<std::size_t, std::size_t> Selection(const TMemo& memo)
    {
        return {memo.SelectionStart(), memo.SelectionEnd()};
    }

    // The rows the memo lays its text out in, worked out the plain way from
    // the widths and the width it hands its model.
    static std::size_t NaiveLineCount(TMemo& memo)
    {
        const std::string text = memo.Text();
        const std::size_t rows = NaiveRows(text, memo.DrawnFont().Widths(), memo.Model().Layout().WrapWidth()).size();
        // The plain rows include the empty one after a last line break, while LineCount leaves it
        // out: "a\r\nb\r\n" has three rows but two lines, and an empty text has one row and no
        // lines. The subtraction is unsigned, so it needs NaiveRows to give at least one row even
        // for an empty text.
        const bool emptyLast = text.empty() || text.back() == '\r' || text.back() == '\n';
        return rows - (emptyLast ? 1 : 0);
    }

    // Words separated by single blanks, long enough to wrap several times in
    // the narrow memo.
    static std::string LongSentence(int words)
    {
        // LongSentence(3) is "word0 word1 word2". The running number makes every word different,
        // so a piece that is lost, doubled or out of place shows when the pieces are joined, and
        // there is no blank at either end.
        std::string text;
        for (int i = 0; i < words; ++i) {
            if (i != 0)
                text += ' ';
            text += "word";
            text += std::to_string(i);
        }
        return text;
    }

    std::unique_ptr<QWidget> host_;
    TMemo* words_ = nullptr;
    TMemo* none_ = nullptr;
    QPushButton* button_ = nullptr;
};

// Byte values --------------------------------------------------------------

TEST_F(MemoTest, EveryByteValueComesBackUnchanged)
{
    const std::string all = AllByteValues() + AllByteValues(); // a NUL in the middle and bytes after it
    for (TMemo* memo : {words_, none_}) {
        memo->SetText(all);
        EXPECT_EQ(memo->Text(), all);
        EXPECT_EQ(memo->Model().Size(), 512u);
    }
}

TEST_F(MemoTest, HighBytesComeBackInLines)
{
    // The s suffix keeps all eight bytes; as a plain C string the text would end at the NUL that
    // starts its second line.
    const std::string text = "\x80\xff\xe9\r\n\x00\x01\xa0"s;
    none_->SetText(text);
    EXPECT_EQ(MemoLines(*none_), (LineList{"\x80\xff\xe9", "\x00\x01\xa0"s}));
}

TEST_F(MemoTest, SetTextReplacesTheTextAsOneUndoStep)
{
    none_->SetText("first");
    none_->SetText("second\r\nlines");
    EXPECT_EQ(none_->Text(), "second\r\nlines");
    none_->Undo();
    EXPECT_EQ(none_->Text(), "first");
    none_->Undo();
    EXPECT_EQ(none_->Text(), "");
    // Setting a text on the new, empty memo counts as a step, but the empty memo itself does not,
    // so two undos use up everything.
    EXPECT_FALSE(none_->CanUndo());
}

// Line view ------------------------------------------------------------------

// The line view runs the same rows.
class MemoLineTest : public MemoTest, public ::testing::WithParamInterface<LineBreakRow> {};

TEST_P(MemoLineTest, LinesAsDisplayed)
{
    for (TMemo* memo : {words_, none_}) {
        memo->SetText(GetParam().text);
        EXPECT_EQ(LineCount(*memo), GetParam().lines.size());
        EXPECT_EQ(MemoLines(*memo), GetParam().lines);
        EXPECT_EQ(Lines(*memo), GetParam().lines);
    }
}

INSTANTIATE_TEST_SUITE_P(Breaks, MemoLineTest, ::testing::ValuesIn(LineBreakRows()), RowName);

TEST_F(MemoTest, LinePastTheEndIsEmpty)
{
    for (TMemo* memo : {words_, none_}) {
        memo->SetText("a\r\nb\r\n");
        EXPECT_EQ(Line(*memo, 2), "");
        EXPECT_EQ(Line(*memo, 1000000), "");
        memo->SetText("");
        EXPECT_EQ(Line(*memo, 0), "");
    }
}

TEST_F(MemoTest, LongLineIsCutToItsFirst4096Bytes)
{
    std::string line;
    for (int i = 0; i < 100000; ++i) {
        line += static_cast<char>('a' + i % 26);
    }
    none_->SetText(line + "\r\nnext");
    ASSERT_EQ(LineCount(*none_), 2U);
    EXPECT_EQ(Line(*none_, 0), line.substr(0, 4096));
    EXPECT_EQ(Line(*none_, 1), "next");
}

// Wrapping -------------------------------------------------------------------

TEST_F(MemoTest, WrappingMemoCountsEachPieceOfALongLine)
{
    const std::string sentence = LongSentence(60);
    words_->SetText("top\r\n" + sentence + "\r\nbottom\r\n");
    const LineList lines = MemoLines(*words_);
    ASSERT_GT(lines.size(), 4U);
    EXPECT_EQ(lines.front(), "top");
    EXPECT_EQ(lines.back(), "bottom");
    // Goes over the sentence's pieces, leaving out "top" and "bottom". The blank at a break stays
    // at the end of the piece before it, so no piece may start with one.
    for (std::size_t j = 1; j + 1 < lines.size(); ++j) {
        EXPECT_FALSE(lines[j].empty()) << j;
        EXPECT_NE(lines[j].front(), ' ') << "piece " << j << " starts inside a word gap";
    }
    // Joining gives the sentence back byte for byte, so a wrap neither drops the blank it breaks
    // at nor adds anything.
    EXPECT_EQ(Joined(LineList(lines.begin() + 1, lines.end() - 1)), sentence);
}

TEST_F(MemoTest, WrappedPiecesBreakBetweenWords)
{
    const std::string sentence = LongSentence(60);
    words_->SetText(sentence);
    const LineList pieces = MemoLines(*words_);
    ASSERT_GT(pieces.size(), 1U);
    // The last piece is left out because the sentence ends in a word, not a blank.
    for (std::size_t j = 0; j + 1 < pieces.size(); ++j) {
        EXPECT_EQ(pieces[j].back(), ' ') << "piece " << j << ": " << pieces[j];
    }
}

// A row brought to the memo's very edge: a word fills it up to `after`,
// and the byte after them does not fit. The rows are those of the memo's
// font at 96, 120 and 144 pixels an inch, laid out as the window lays out
// Memo1 for the text height of the font.
struct EdgeRow : NamedRow {
    std::string after;             // what follows the filling word in the first row
    std::string next;              // the rest of the line; its first byte does not fit
    std::vector<std::string> rows; // '%' stands for the filling word
};

// The memos' fonts: the tests' own, and the window's 11 pixels.
enum class EdgeFont { Tests, Window };

void PrintTo(EdgeFont font, std::ostream* out)
{
    *out << (font == EdgeFont::Window ? "the window's font" : "the tests' font");
}

std::string EdgeRowName(const ::testing::TestParamInfo<std::tuple<EdgeRow, EdgeFont, int>>& info)
{
    return std::string(std::get<0>(info.param).name)
        + (std::get<1>(info.param) == EdgeFont::Window ? "InTheWindowsFont" : "InTheTestsFont") + "At"
        + std::to_string(std::get<2>(info.param)) + "Dpi";
}

class MemoAtTheEdgeTest : public ::testing::TestWithParam<std::tuple<EdgeRow, EdgeFont, int>> {};

TEST_P(MemoAtTheEdgeTest, RowsBreakAfterTheLastBlankThatFits)
{
    const auto& [row, kind, dpi] = GetParam();
    QFont font = QApplication::font();
    if (kind == EdgeFont::Window)
        font.setPixelSize(11);
    // Larger as a screen of more pixels an inch makes it, pixels and all.
    font.setPointSizeF(QFontInfo(font).pointSizeF() * dpi / 96);
    QWidget host;
    host.resize(800, 800);
    host.setFont(font);
    auto* memo = new TMemo(TMemo::Wrapping::Words, &host);
    const int textHeight = QFontMetrics(font).height();
    const auto scaled = [&](int designed) { return static_cast<int>(std::lround(designed * textHeight / 13.0)); };
    memo->setGeometry(scaled(DesignedMemo1.x()), scaled(DesignedMemo1.y()), scaled(DesignedMemo1.width()),
        scaled(DesignedMemo1.height()));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_GT(memo->Model().Layout().WrapWidth(), 0);

    const Advances& widths = memo->DrawnFont().Widths();
    const std::int64_t width = memo->Model().Layout().WrapWidth();
    const std::optional<std::string> word = WordToTheEdge(widths, width, row.after, row.next.front());
    ASSERT_TRUE(word.has_value()) << "no word brings the row to the edge";
    const std::string text = *word + row.after + row.next;
    memo->SetText(text);
    LineList expected;
    for (std::string line : row.rows) {
        if (const std::size_t at = line.find('%'); at != std::string::npos)
            line.replace(at, 1, *word);
        expected.push_back(line);
    }
    EXPECT_EQ(MemoLines(*memo), expected) << "at " << width << " 64ths of a pixel";
    std::vector<RowRange> plain;
    for (std::size_t r = 0, start = 0; r < expected.size(); start += expected[r].size(), ++r)
        plain.emplace_back(start, start + expected[r].size());
    EXPECT_EQ(NaiveRows(text, widths, width), plain);
}

INSTANTIATE_TEST_SUITE_P(Rows, MemoAtTheEdgeTest,
    ::testing::Combine(
        ::testing::Values(EdgeRow{"AWordAfterABlankThatFitsStartsTheNextRow", " bbb ", "ccc", {"% bbb ", "ccc"}},
            EdgeRow{"AWordAfterBlanksThatFitStartsTheNextRow", " bbb  ", "ccc", {"% bbb  ", "ccc"}},
            EdgeRow{"ABlankThatDoesNotFitTakesTheWordBeforeItDown", " bbb", " ccc", {"% ", "bbb ccc"}},
            EdgeRow{"ALetterThatDoesNotFitTakesItsWordDown", " bb", "b ccc", {"% ", "bbb ccc"}},
            EdgeRow{"AWordWithoutABlankBeforeItBreaksWhereItMust", "", "aaa bbb", {"%", "aaa bbb"}}),
        ::testing::Values(EdgeFont::Tests, EdgeFont::Window), ::testing::Values(96, 120, 144)),
    EdgeRowName);

TEST_F(MemoTest, ScrollingMemoDoesNotWrap)
{
    const std::string sentence = LongSentence(60);
    none_->SetText("top\r\n" + sentence + "\r\nbottom");
    EXPECT_EQ(MemoLines(*none_), (LineList{"top", sentence, "bottom"}));
}

TEST_F(MemoTest, NarrowerMemoWrapsIntoMorePieces)
{
    const std::string sentence = LongSentence(60);
    words_->SetText(sentence);
    const std::size_t wide = LineCount(*words_);
    words_->resize(120, DesignedMemo1.height()); // read at once, before the memo paints again
    const std::size_t narrow = LineCount(*words_);
    EXPECT_GT(narrow, wide);
    EXPECT_EQ(Joined(MemoLines(*words_)), sentence);
}

TEST_F(MemoTest, RepeatedLongLinesWrapAlike)
{
    const std::string sentence = LongSentence(60);
    words_->SetText(sentence + "\r\n" + sentence + "\r\n" + sentence);
    const LineList lines = MemoLines(*words_);
    ASSERT_EQ(lines.size() % 3, 0U);
    const std::size_t pieces = lines.size() / 3;
    // With one piece per sentence the comparison below would say nothing about wrapping.
    ASSERT_GT(pieces, 1U);
    for (std::size_t j = 0; j < pieces; ++j) {
        EXPECT_EQ(lines[pieces + j], lines[j]) << j;
        EXPECT_EQ(lines[2 * pieces + j], lines[j]) << j;
    }
}

TEST_F(MemoTest, EditingOneWrappedLineLeavesTheOthers)
{
    const std::string first = LongSentence(50);
    const std::string second = LongSentence(70);
    words_->SetText(first + "\r\n" + second + "\r\n" + first);
    const LineList before = MemoLines(*words_);
    // Shorten the middle line to a word.
    words_->SetSelection(first.size() + 2, first.size() + 2 + second.size());
    // The selection starts two bytes after the first sentence, past its CR LF, and stops before
    // the next CR LF. Both breaks stay, and "middle" is left alone on its line.
    words_->ReplaceSelection("middle");
    const LineList after = MemoLines(*words_);
    // The first and last lines are the same sentence and wrap into the same number of pieces, with
    // one line between them: 11 lines in all would mean (11 - 1) / 2 = 5 pieces on each side.
    const std::size_t pieces = (after.size() - 1) / 2;
    ASSERT_EQ(after.size(), 2 * pieces + 1);
    EXPECT_EQ(after[pieces], "middle");
    EXPECT_EQ(LineList(after.begin(), after.begin() + pieces), LineList(before.begin(), before.begin() + pieces));
    EXPECT_EQ(LineList(after.end() - pieces, after.end()), LineList(before.end() - pieces, before.end()));
}

// Lines just below and just above the memo's width, of narrow and wide
// letters, tabs, control bytes and high bytes: every line is counted in as
// many rows as the memo paints it in, and each row starts at the left edge
// one row below the row before.
TEST_F(MemoTest, PiecesMatchWhereTheMemoPaintsThem)
{
    std::string text;
    for (const std::string unit : {"i", "W", "m", "ab ", "\t", "\x01", "\x1b", "\x7f", "\x85", "\xe9", "\xff"}) {
        for (std::size_t length = 1; length <= 70; ++length) {
            std::string line;
            // Whole units are added, so a longer unit can overshoot: "ab " at length 4 gives six
            // bytes. Eleven units with 70 lengths each make 770 lines.
            while (line.size() < length) {
                line += unit;
            }
            text += line + "\r\n";
        }
    }
    words_->SetText(text);
    const LineList lines = MemoLines(*words_);
    const std::size_t docLines = words_->Model().TextLines() - 1; // less the empty last
    EXPECT_GT(lines.size(), docLines);
    EXPECT_EQ(lines.size(), NaiveLineCount(*words_));
    EXPECT_EQ(Joined(lines), WithoutLineBreaks(text));
    const int left = words_->CharacterRect(0).left();
    const int height = words_->CharacterRect(0).height();
    std::size_t pos = 0;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        // The start comes from the model, not from adding up line lengths, because the CR LF
        // between two lines is in neither of them. Where a line wraps, the next row starts right
        // after the last byte of the row before.
        pos = words_->Model().RowAt(j).start;
        // An empty row has no byte of its own to measure, and size() - 1 below would wrap around.
        if (lines[j].empty())
            continue;
        const QRect first = words_->CharacterRect(pos);
        ASSERT_EQ(first.left(), left) << "row " << j;
        // Rows far below the visible part are measured too, so CharacterRect has to give a place
        // for bytes that are scrolled out of sight.
        ASSERT_EQ(first.top(), words_->CharacterRect(0).top() + static_cast<int>(j) * height) << "row " << j;
        // The row's last byte ends inside the memo.
        const QRect last = words_->CharacterRect(pos + lines[j].size() - 1);
        ASSERT_EQ(last.top(), first.top()) << "row " << j;
        ASSERT_LE(last.right(), words_->viewport()->width()) << "row " << j;
    }
}

// A font asked for by a family the system does not have: the memo draws with
// the face the system gives instead, the one its widths are measured in.
TEST_F(MemoTest, MemoDrawsWithTheFaceTheSystemResolves)
{
    QFont asked(QStringLiteral("No Such Family Bytrow"));
    asked.setPixelSize(11);
    words_->setFont(asked);
    // QFontInfo tells the family that was matched, while QFont::family() would give back the name
    // asked for. The second check makes sure that the two really differ on this system.
    EXPECT_EQ(words_->DrawnFont().Family(), QFontInfo(asked).family());
    EXPECT_NE(words_->DrawnFont().Family(), QStringLiteral("No Such Family Bytrow"));
}

TEST_F(MemoTest, MemoNeverShownReadsTheLinesOfItsText)
{
    QWidget hidden;
    // The hidden widget on the stack owns the memo and deletes it. The sentence is far wider than
    // 120 pixels, yet it is expected back in one piece: before it is shown, even a wrapping memo
    // gives the lines of its text.
    auto* memo = new TMemo(TMemo::Wrapping::Words, &hidden);
    memo->setGeometry(0, 0, 120, 200);
    const std::string sentence = LongSentence(60);
    memo->SetText(sentence + "\r\nb");
    EXPECT_EQ(MemoLines(*memo), (LineList{sentence, "b"}));
}

TEST_F(MemoTest, LongWordWithoutBlanksWrapsToo)
{
    // There is no blank to break at, so the breaks have to fall inside the word, without losing or
    // adding a letter.
    const std::string word(2000, 'x');
    words_->SetText(word);
    const LineList pieces = MemoLines(*words_);
    ASSERT_GT(pieces.size(), 1U);
    EXPECT_EQ(Joined(pieces), word);
}

TEST_F(MemoTest, ManyLinesAfterAWrappedLineKeepTheirPlaces)
{
    std::string text = LongSentence(40) + "\r\n";
    for (int i = 0; i < 2000; ++i) {
        text += std::to_string(i) + "\r\n";
    }
    text += LongSentence(40) + "\r\nend";
    words_->SetText(text);
    const std::size_t count = LineCount(*words_);
    std::size_t first = 0;
    while (Line(*words_, first) != "0") {
        ASSERT_LT(++first, count);
    }
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(Line(*words_, first + i), std::to_string(i));
    }
    EXPECT_EQ(Line(*words_, count - 1), "end");
}

// The view follows changes ---------------------------------------------------

TEST_F(MemoTest, LinesFollowEveryChange)
{
    for (TMemo* memo : {words_, none_}) {
        memo->SetText("a\r\nb");
        ASSERT_EQ(LineCount(*memo), 2U);
        memo->SetText("x\r\ny\r\nz");
        EXPECT_EQ(MemoLines(*memo), (LineList{"x", "y", "z"}));
        memo->Replace(1, 0, "1\r\n2");
        EXPECT_EQ(MemoLines(*memo), (LineList{"x1", "2", "y", "z"}));
        memo->Replace(0, 7, "");
        EXPECT_EQ(MemoLines(*memo), (LineList{"y", "z"}));
        memo->AppendLines({"w"});
        EXPECT_EQ(MemoLines(*memo), (LineList{"y", "z", "w"}));
    }
}

TEST_F(MemoTest, WrappedLineFollowsAChange)
{
    words_->SetText(LongSentence(60));
    ASSERT_GT(LineCount(*words_), 1U);
    words_->Replace(0, words_->Text().size(), "short");
    EXPECT_EQ(MemoLines(*words_), (LineList{"short"}));
}

// A text of short lines, then a change that makes a line reach the width:
// that line wraps on screen and in the line view alike.
struct ReachingChangeRow : NamedRow {
    // The last text is the one the change starts from, and no line of it may wrap. Those before it
    // are there for Undo to go back to.
    std::vector<std::string> texts; // set one after the other
    std::function<void(TMemo&)> change;
};

class MemoReachingChangeTest : public MemoTest, public ::testing::WithParamInterface<ReachingChangeRow> {};

TEST_P(MemoReachingChangeTest, LineThatReachesTheWidthWraps)
{
    for (const std::string& text : GetParam().texts) {
        words_->SetText(text);
    }
    const std::size_t textLines = [&] { return words_->Model().TextLines(); }();
    ASSERT_EQ(LineCount(*words_), textLines) << "a line wraps before the change";
    GetParam().change(*words_);

    // Wrapped in the rows the memo paints and in the lines the commands read.
    words_->viewport()->repaint();
    const LineList lines = MemoLines(*words_);
    EXPECT_GT(lines.size(), words_->Model().TextLines());
    EXPECT_EQ(lines.size(), NaiveLineCount(*words_));
    EXPECT_EQ(Joined(lines), WithoutLineBreaks(words_->Text()));
    EXPECT_TRUE(words_->verticalScrollBar()->isVisible());
    EXPECT_FALSE(words_->horizontalScrollBar()->isVisible());
}

// Twenty letters fit the memo's width; forty do not.
const std::string Twenty = "word1 word2 word3 w1";

// How each row gets past the width: typing puts 41 letters after "a"; Replace at 3 puts 60 letters
// before "b", past "a\r\n"; taking out the two bytes at 20 joins two lines of 20 into one of 40;
// Undo brings back the 60-letter text set first. The last two leave the text alone and change the
// width or the font instead.
INSTANTIATE_TEST_SUITE_P(Changes, MemoReachingChangeTest,
    ::testing::Values(ReachingChangeRow{"Typed", {"a\r\nb"},
                          [](TMemo& memo) {
                              memo.setFocus();
                              memo.SetCaret(1);
                              QTest::keyClicks(&memo, QString::fromLatin1(Twenty + " " + Twenty));
                          }},
        ReachingChangeRow{"Inserted", {"a\r\nb"}, [](TMemo& memo) { memo.Replace(3, 0, Twenty + Twenty + Twenty); }},
        ReachingChangeRow{"LinesJoined", {Twenty + "\r\n" + Twenty + "\r\nb"},
            [](TMemo& memo) { memo.Replace(Twenty.size(), 2, ""); }},
        ReachingChangeRow{"UndoneBackToALongLine", {Twenty + Twenty + Twenty, "a\r\nb"},
            [](TMemo& memo) { memo.Undo(); }},
        ReachingChangeRow{"MemoMadeNarrower", {Twenty + "\r\n" + Twenty},
            [](TMemo& memo) { memo.resize(80, DesignedMemo1.height()); }},
        ReachingChangeRow{"FontMadeLarger", {Twenty + "\r\n" + Twenty},
            [](TMemo& memo) {
                QFont font = memo.font();
                // Works for a font sized in points; for one sized in pixels pointSize() is -1.
                font.setPointSize(font.pointSize() * 3);
                memo.setFont(font);
            }}),
    RowName);

// Edits of every kind in a seeded random order, through the memo as a
// person and the commands make them, with resizes between: after each, the
// lines the commands read are the rows the memo's widths and width give.
TEST_F(MemoTest, LinesMatchTheLayoutThroughRandomEdits)
{
    std::mt19937 random(20261214);
    const auto pick = [&](std::size_t n) { return n > 0 ? static_cast<std::size_t>(random() % n) : 0; };
    const std::vector<std::string> units{"a", "W", " ", "\r\n", "\n", "\r", "word ", "xxxxxxxxxxxx", "55 8B ", "\t"};
    const auto text = [&](std::size_t count) {
        std::string made;
        for (std::size_t i = 0; i < count; ++i) {
            made += units[pick(units.size())];
        }
        return made;
    };
    words_->setFocus();
    const std::vector<std::function<void(std::size_t)>> edits{
        [&](std::size_t) {
            std::string lines;
            for (std::size_t i = pick(30); i > 0; --i) {
                lines += text(pick(4)) + "\r\n";
            }
            words_->SetText(lines);
        },
        [&](std::size_t length) { words_->Replace(pick(length + 1), 0, text(pick(8))); },
        [&](std::size_t length) {
            const std::size_t at = pick(length);
            words_->Replace(at, std::min(length - at, pick(10) + 1), "");
        },
        [&](std::size_t length) {
            const std::size_t at = pick(length);
            words_->SetSelection(at, at + pick(std::min<std::size_t>(length - at, 20)));
            words_->ReplaceSelection(text(pick(6)));
        },
        [&](std::size_t length) {
            words_->SetCaret(pick(length + 1));
            QTest::keyClicks(words_, QStringLiteral("ab cd"));
            QTest::keyClick(words_, Qt::Key_Return);
            QTest::keyClick(words_, Qt::Key_Backspace);
        },
        [&](std::size_t) { words_->Undo(); },
        [&](std::size_t) { words_->Redo(); },
        [&](std::size_t) { words_->resize(100 + static_cast<int>(pick(200)), DesignedMemo1.height()); },
        [&](std::size_t) { words_->AppendLines({text(pick(5))}); },
    };
    for (int step = 0; step < 1500; ++step) {
        edits[pick(edits.size())](words_->Model().Size());
        if (pick(3) == 0) {
            QApplication::processEvents();
        }
        ASSERT_EQ(LineCount(*words_), NaiveLineCount(*words_)) << "after step " << step;
    }
}

// Scrolling sideways -----------------------------------------------------------

// The memo that scrolls sideways has as much of it as its widest row needs:
// at the end of that row the view stands at the end of the bar, with the
// row's last byte at the memo's right edge (but for the margin and the
// caret), and no room left over.
struct SidewaysRow : NamedRow {
    std::string text;
    std::function<void(TMemo&)> change;
    // Where the caret then goes with End, at the end of the widest row; none
    // when nothing is wider than the memo.
    std::optional<std::size_t> widestRowStart;
};

class MemoSidewaysTest : public MemoTest, public ::testing::WithParamInterface<SidewaysRow> {};

TEST_P(MemoSidewaysTest, RangeReachesTheWidestRowsEnd)
{
    none_->setFocus();
    none_->SetText(GetParam().text);
    // The memo paints the first text before the change, so that the range has to shrink or grow
    // from one already in use.
    none_->viewport()->repaint();
    GetParam().change(*none_);
    QApplication::processEvents();
    QScrollBar* bar = none_->horizontalScrollBar();
    if (!GetParam().widestRowStart) {
        // With nothing wider than the memo there is nothing to scroll to, also when a wide text
        // was there before.
        EXPECT_EQ(bar->maximum(), 0);
        return;
    }
    none_->SetCaret(*GetParam().widestRowStart);
    QTest::keyClick(none_, Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(none_->HorizontalOffset(), bar->value());
    // After End the caret stands behind the row's last byte, so Caret() - 1 is that byte.
    // QRect::right() is the last pixel inside, and adding 1 gives the first one past it: in a view
    // 300 wide, right() = 297 gives end = 298 and 2 pixels of room, within the 0 to 4 allowed.
    const int end = none_->CharacterRect(none_->Caret() - 1).right() + 1;
    const int room = none_->viewport()->width() - end;
    EXPECT_GE(room, 0) << "the row's end is out of sight";
    EXPECT_LE(room, 4) << "empty room past the widest row";
}

std::string Repeated(const std::string& unit, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

const std::string WideRow = Repeated("0x55,", 20);

// The numbers are where the widest row starts: 5 after "abc\r\n", 4 after "ab\r\n". In the
// shortened text the first row has 101 bytes and the second, of 103, starts at 103. Taking 102
// bytes from there leaves "z", so the row at 0 becomes the widest and the range has to come down
// to it.
INSTANTIATE_TEST_SUITE_P(Texts, MemoSidewaysTest,
    ::testing::Values(SidewaysRow{"NarrowText", "abc\r\ndef", [](TMemo&) {}, {}},
        SidewaysRow{"EmptiedWithSelectAllAndDelete", WideRow + "\r\n" + WideRow,
            [](TMemo& memo) {
                QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(&memo, Qt::Key_Delete);
            },
            {}},
        SidewaysRow{"WideRow", "abc\r\n" + WideRow + "\r\ndef", [](TMemo&) {}, 5},
        SidewaysRow{"WidestRowShortenedByAnEdit", WideRow + "x\r\n" + WideRow + "xyz",
            [](TMemo& memo) { memo.Replace(WideRow.size() + 3, WideRow.size() + 2, ""); }, 0},
        SidewaysRow{"RowOf200000NarrowBytes", "ab\r\n" + std::string(200'000, 'i'), [](TMemo&) {}, 4}),
    RowName);

// Appending lines ------------------------------------------------------------

struct AppendRow : NamedRow {
    std::string before;
    // An empty list adds nothing, while a list holding one empty line adds a CR LF.
    LineList added;
    std::string after;
};

class MemoAppendTest : public MemoTest, public ::testing::WithParamInterface<AppendRow> {};

TEST_P(MemoAppendTest, AppendsAfterTheText)
{
    for (TMemo* memo : {words_, none_}) {
        memo->SetText(GetParam().before);
        memo->AppendLines(GetParam().added);
        EXPECT_EQ(memo->Text(), GetParam().after);
    }
}

// After an empty text or a line break every line is followed by CR LF;
// after text without a line break CR LF goes before every line.
INSTANTIATE_TEST_SUITE_P(Rule, MemoAppendTest,
    ::testing::Values(AppendRow{"OneRowToAnEmptyMemo", "", {"0x55,"}, "0x55,\r\n"},
        AppendRow{"TwoLinesToAnEmptyMemo", "", {"a", "b"}, "a\r\nb\r\n"},
        AppendRow{"AfterCrLf", "x\r\n", {"a", "b"}, "x\r\na\r\nb\r\n"},
        AppendRow{"OneRowAfterTextWithoutBreak", "abc", {"0x55,"}, "abc\r\n0x55,"},
        AppendRow{"TwoLinesAfterTextWithoutBreak", "abc", {"a", "b"}, "abc\r\na\r\nb"},
        AppendRow{"AfterALoneLf", "x\n", {"a"}, "x\na\r\n"},
        AppendRow{"AfterALoneCr", "x\r", {"a"}, "x\ra\r\n"},
        AppendRow{"NoLinesLeaveTheText", "abc", {}, "abc"},
        AppendRow{"OneEmptyLine", "", {""}, "\r\n"},
        AppendRow{"NulAndHighByteStay", "", {"\x00\xff"s}, "\x00\xff\r\n"s}),
    RowName);

TEST_F(MemoTest, AppendedLinesAreOneUndoStep)
{
    none_->SetText("abc\r\n");
    none_->AppendLines({"1", "2", "3"});
    ASSERT_EQ(none_->Text(), "abc\r\n1\r\n2\r\n3\r\n");
    // One undo takes back all three lines and stops at the text set before them.
    none_->Undo();
    EXPECT_EQ(none_->Text(), "abc\r\n");
}

TEST_F(MemoTest, ReplacingAndAppendingReportTheChange)
{
    int texts = 0;
    int lines = 0;
    QObject::connect(none_, &TMemo::TextChanged, [&] { ++texts; });
    // LinesChanged follows the number of lines, not the text: 0 to 2 and 2 to 3 are told, while
    // the last SetText goes from 3 to 3 and raises just TextChanged.
    QObject::connect(none_, &TMemo::LinesChanged, [&] { ++lines; });
    none_->SetText("a\r\nb");
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(lines, 1);
    none_->AppendLines({"c"});
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(lines, 2);
    none_->SetText("x\r\ny\r\nz"); // as many lines as before
    EXPECT_EQ(texts, 3);
    EXPECT_EQ(lines, 2);
}

// Selecting a line -----------------------------------------------------------

TEST_F(MemoTest, SelectLineSelectsItsTextWithoutTheBreak)
{
    none_->SetText("aa\r\nbbb\r\nc");
    none_->SelectLine(1);
    // "aa\r\n" takes bytes 0 to 3, so "bbb" runs from 4 to 7, end not included. The break takes 7
    // and 8, and "c" runs from 9 to 10.
    EXPECT_EQ(Selection(*none_), std::make_pair(std::size_t{4}, std::size_t{7}));
    none_->SelectLine(2);
    EXPECT_EQ(Selection(*none_), std::make_pair(std::size_t{9}, std::size_t{10}));
}

TEST_F(MemoTest, SelectLineSelectsAWrappedPiece)
{
    const std::string sentence = LongSentence(60);
    words_->SetText(sentence);
    ASSERT_GT(LineCount(*words_), 2U);
    const std::string first(Line(*words_, 0));
    const std::string second(Line(*words_, 1));
    words_->SelectLine(1);
    const std::size_t start = first.size();
    EXPECT_EQ(Selection(*words_), std::make_pair(start, start + second.size()));
}

TEST_F(MemoTest, CaretAtTheEndOfAWrappedPieceIsWhereItIsDrawn)
{
    // An input method places its window by the caret, and the blink redraws
    // it: at the end of a piece it stands there, not at the next one's start.
    words_->SetText(LongSentence(60));
    ASSERT_GT(LineCount(*words_), 2U);
    const std::string first(Line(*words_, 0));
    words_->SelectLine(0);
    QInputMethodQueryEvent query(Qt::ImCursorRectangle);
    QCoreApplication::sendEvent(words_, &query);
    const QRect caret = query.value(Qt::ImCursorRectangle).toRect();
    const QRect last = words_->CharacterRect(first.size() - 1);
    EXPECT_EQ(caret.y(), last.y());
    EXPECT_GE(caret.x(), last.right());
}

TEST_F(MemoTest, SelectLineScrollsTheLineIntoView)
{
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += std::to_string(i) + "\r\n";
    }
    for (TMemo* memo : {words_, none_}) {
        memo->SetText(text);
        memo->SelectLine(900);
        QApplication::processEvents();
        const std::size_t top = memo->FirstVisibleLine();
        const std::size_t shown = memo->LinesOnScreen();
        EXPECT_LE(top, 900u);
        EXPECT_GT(top + shown, 900u);
    }
}

TEST_F(MemoTest, SelectLineShowsAPieceBelowManyWrappedLines)
{
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += LongSentence(40) + "\r\n";
    }
    words_->SetText(text + "end");
    const std::size_t last = LineCount(*words_) - 1;
    ASSERT_EQ(Line(*words_, last), "end");
    words_->SelectLine(last - 3);
    const std::size_t start = Selection(*words_).first;
    // Let the memo go on with whatever it does while idle, then look where
    // the selection shows.
    for (int i = 0; i < 50; ++i) {
        QApplication::processEvents();
    }
    const int y = words_->CharacterRect(start).top();
    EXPECT_GE(y, 0);
    EXPECT_LT(y, words_->viewport()->height());
}

// Keys -----------------------------------------------------------------------

TEST_F(MemoTest, EnterStartsALineWithCrLf)
{
    for (TMemo* memo : {words_, none_}) {
        memo->SetText("");
        memo->setFocus();
        QTest::keyClicks(memo, "ab");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "c");
        // Return puts in two bytes, so the text is five long.
        EXPECT_EQ(memo->Text(), "ab\r\nc");
    }
}

TEST_F(MemoTest, TabMovesTheFocusInsteadOfTyping)
{
    QApplication::setActiveWindow(host_.get());
    words_->setFocus();
    // Focus needs an active window, and activation can arrive through the event loop, so the test
    // waits for it before sending keys.
    ASSERT_TRUE(QTest::qWaitFor([&] { return words_->hasFocus(); }));
    QTest::keyClick(words_, Qt::Key_Tab);
    EXPECT_TRUE(none_->hasFocus());
    QTest::keyClick(none_, Qt::Key_Tab);
    EXPECT_TRUE(button_->hasFocus());
    // Qt reports Shift+Tab as Key_Backtab, so that is the key sent to go back.
    QTest::keyClick(button_, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(none_->hasFocus());
    QTest::keyClick(none_, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(words_->hasFocus());
    EXPECT_EQ(words_->Text(), "");
    EXPECT_EQ(none_->Text(), "");
}

TEST_F(MemoTest, ZoomKeysLeaveTheFontSize)
{
    words_->setFocus();
    const int height = words_->DrawnFont().RowHeight();
    // One step up and two down: with one of each, a memo that did zoom would be back at its old
    // height and the test would not notice.
    QTest::keyClick(words_, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(words_, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(words_, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(words_->DrawnFont().RowHeight(), height);
    EXPECT_EQ(words_->Text(), "");
}

TEST_F(MemoTest, PastedLineBreaksBecomeCrLf)
{
    QApplication::clipboard()->setText("a\nb\rc");
    none_->Paste();
    EXPECT_EQ(none_->Text(), "a\r\nb\r\nc");
    none_->SetText("");
    // Read as CR LF, LF, CR, CR LF: four breaks. The CR before the last pair is a break by itself,
    // and the pair must not count twice.
    QApplication::clipboard()->setText("\r\n\n\r\r\n");
    none_->Paste();
    EXPECT_EQ(none_->Text(), "\r\n\r\n\r\n\r\n");
}

TEST_F(MemoTest, BytesCopiedFromAMemoPasteAsTheyAreButForLineBreaks)
{
    // Every byte value, NUL and high bytes among them, from memo to memo; a
    // lone LF and a lone CR go in as CR LF, as pasted text's do.
    words_->SetText(AllByteValues());
    words_->SelectAll();
    words_->Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromLatin1(AllByteValues()));
    none_->Paste();
    std::string expected;
    // Each byte is turned by itself, which is right as long as no CR in AllByteValues stands
    // directly before an LF. LF and CR grow to two bytes each, so 256 bytes become 258.
    for (const char byte : AllByteValues())
        expected += byte == '\n' || byte == '\r' ? std::string("\r\n") : std::string(1, byte);
    EXPECT_EQ(none_->Text(), expected);
}

TEST_F(MemoTest, BigPasteIsOneUndoStep)
{
    // Megabytes go in a piece at a time, with the window's events handled
    // between: still one step to undo.
    std::string lines;
    // A line is six bytes, so the loop ends at exactly 3,000,000 bytes, or 500,000 lines. With CR
    // LF each takes seven, and with "a" and "b" around them the result is 3,500,002 bytes, with
    // the caret before the "b" at 3,500,001.
    while (lines.size() < 3'000'000)
        lines += "55 8B\n";
    QApplication::clipboard()->setText(QString::fromLatin1(lines));
    none_->SetText("ab");
    none_->SetCaret(1);
    none_->Paste();
    std::string expected = "a";
    for (std::size_t i = 0; i < lines.size() / 6; ++i)
        expected += "55 8B\r\n";
    expected += "b";
    // Not EXPECT_EQ, which would print both texts of several megabytes on a failure.
    EXPECT_TRUE(none_->Text() == expected);
    EXPECT_EQ(none_->Caret(), expected.size() - 1);
    none_->Undo();
    EXPECT_EQ(none_->Text(), "ab");
    none_->Redo();
    EXPECT_TRUE(none_->Text() == expected);
}

// Big clipboard and drag work, by the memo's clock, which the test drives:
// every look at it is 300 ms on, so the progress box shows at the first
// look between the pieces. Cancel there leaves the memo, its undo history
// and the clipboard as they were; without it the work ends as it would.
struct BigWorkRow : NamedRow {
    QString label; // what the box says
    std::function<void(TMemo&)> work;
    bool cancel;
    // The memo's text after the work, when it is done.
    std::string done;
    // Cancelled only once the text has begun to change.
    bool midway = false;
};

// Megabytes of "55 8B" lines, with CR LF.
std::string BigLines()
{
    std::string lines;
    while (lines.size() < 3'000'000)
        lines += "55 8B\r\n";
    return lines;
}

// The pieces one after the other, each appended: MinGW's GCC 12 takes a
// literal put before a string for an overlapping copy (-Wrestrict).
std::string Joined(std::initializer_list<std::string> pieces)
{
    std::string text;
    for (const std::string& piece : pieces)
        text += piece;
    return text;
}

void DropBig(TMemo& memo)
{
    QMimeData data;
    data.setText(QString::fromLatin1(BigLines()));
    const QPoint point = memo.CharacterRect(1).topLeft() + QPoint(1, 2);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &enter);
    QDragMoveEvent move(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &move);
    QDropEvent drop(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &drop);
}

class MemoBigWork : public MemoTest, public ::testing::WithParamInterface<BigWorkRow> {};

TEST_P(MemoBigWork, ShowsAProgressBoxAndCancelLeavesEverythingAsItWas)
{
    const BigWorkRow& row = GetParam();
    // Memo2 holds "xab" and the big lines twice after it, with "a"
    // selected; the clipboard holds the lines, with LF for CR LF.
    const std::string lines = BigLines();
    none_->SetText("ab" + lines + lines);
    none_->Replace(0, 0, "x"); // an undo step of its own
    none_->SetSelection(1, 2);
    QString clipboard = QString::fromLatin1(lines);
    clipboard.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QApplication::clipboard()->setText(clipboard);
    const std::string before = none_->Text();
    const std::size_t steps = none_->Model().UndoSteps();

    std::int64_t now = 0;
    none_->SetClock([&] { return now += 300; });
    QStringList seen;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (auto* box : host_->findChildren<QProgressDialog*>()) {
            if (!box->isVisible() || seen.contains(box->labelText()))
                continue;
            if (row.midway && none_->Model().Size() == before.size())
                continue;
            seen << box->labelText();
            if (row.cancel)
                box->cancel();
        }
    });
    watch.start();
    row.work(*none_);
    watch.stop();
    none_->SetClock({});

    EXPECT_EQ(seen, QStringList{row.label});
    EXPECT_TRUE(host_->findChildren<QProgressDialog*>().isEmpty()) << "the box goes with the work";
    if (row.cancel) {
        EXPECT_TRUE(none_->Text() == before);
        EXPECT_EQ(none_->Model().UndoSteps(), steps);
        EXPECT_FALSE(none_->CanRedo());
        EXPECT_EQ(Selection(*none_), std::make_pair(std::size_t{1}, std::size_t{2}));
        EXPECT_TRUE(QApplication::clipboard()->text() == clipboard);
    } else {
        EXPECT_TRUE(none_->Text() == row.done);
        EXPECT_EQ(none_->Model().UndoSteps(), steps + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Work, MemoBigWork,
    ::testing::Values(BigWorkRow{"PasteCancelled", "Pasting", [](TMemo& memo) { memo.Paste(); }, true, {}},
        BigWorkRow{"Paste", "Pasting", [](TMemo& memo) { memo.Paste(); }, false,
            Joined({"x", BigLines(), "b", BigLines(), BigLines()})},
        BigWorkRow{"CopyCancelled", "Copying the selection",
            [](TMemo& memo) {
                memo.SelectAll();
                memo.Copy();
                memo.SetSelection(1, 2);
            },
            true, {}},
        BigWorkRow{"CutCancelled", "Cutting the selection",
            [](TMemo& memo) {
                memo.SelectAll();
                memo.Cut();
                memo.SetSelection(1, 2);
            },
            true, {}},
        BigWorkRow{"Cut", "Cutting the selection",
            [](TMemo& memo) {
                memo.SelectAll();
                memo.Cut();
            },
            false, ""},
        BigWorkRow{"PasteCancelledMidway", "Pasting", [](TMemo& memo) { memo.Paste(); }, true, {}, true},
        BigWorkRow{"DropCancelled", "Dropping the text", DropBig, true, {}},
        BigWorkRow{"DropCancelledMidway", "Dropping the text", DropBig, true, {}, true},
        BigWorkRow{"Drop", "Dropping the text", DropBig, false, Joined({"x", BigLines(), "ab", BigLines(), BigLines()})}),
    RowName);

// Font -----------------------------------------------------------------------

TEST_F(MemoTest, TextTakesTheWidgetFont)
{
    QFont font("DejaVu Sans");
    font.setPointSize(20);
    // QWidget::setFont is not virtual, so this call goes past anything TMemo might declare under
    // that name. The memo has to take up the font whichever way it is set.
    static_cast<QWidget*>(words_)->setFont(font);
    none_->setFont(font);
    const QFontMetricsF metrics(font);
    for (TMemo* memo : {words_, none_}) {
        EXPECT_EQ(memo->DrawnFont().Family(), QFontInfo(font).family());
        EXPECT_EQ(memo->DrawnFont().RowHeight(), static_cast<int>(std::ceil(metrics.lineSpacing())));
        // Widths are whole numbers of 1/64 pixel, rounded to the nearest: an advance of 19.5
        // pixels would be 1248. The row height is in whole pixels and rounded up, so a line
        // spacing of 23.3 would give 24.
        EXPECT_EQ(memo->DrawnFont().Widths().Width(0, 'W'), std::lround(metrics.horizontalAdvance('W') * 64));
    }
}

TEST_F(MemoTest, LargerFontWrapsIntoMorePieces)
{
    words_->SetText(LongSentence(60));
    const std::size_t small = LineCount(*words_);
    QFont font = words_->font();
    font.setPointSize(font.pointSize() * 2);
    words_->setFont(font);
    EXPECT_GT(LineCount(*words_), small);
}

} // namespace

} // namespace bytrow::test
