#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "memo/TMemo.h"
#include "memo/TMemoFont.h"
#include "textmodel/TextModel.h"
#include "conversions/LineText.h"
#include "conversions/LiteralRows.h"
#include "tests/memo/MemoLines.h"
#include "tests/support/BadValueRow.h"
#include "tests/support/LoadRow.h"
#include "tests/support/NamedRow.h"
#include "tests/support/TestFiles.h"
#include "tests/support/DesignedPlaces.h"
#include "tests/support/SystemTexts.h"
#include "tests/support/WrapEdge.h"
#include "tests/window/FileFaultRow.h"
#include "tests/window/FormTest.h"

namespace bytrow::test {

namespace {

// The boxes are captioned with the title made from this test program's name.
const QString Caption = QStringLiteral("window_tests");

// The icon tells the two kinds of box apart: none here, Critical in ExpectFailureBox. The checks
// are EXPECTs, so one wrong property does not hide the others.
void ExpectInformationBox(const SeenBox& box, const QString& text)
{
    EXPECT_EQ(box.caption, Caption);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
}

// The text must be the whole message with its closing period, since it is compared for equality.
void ExpectFailureBox(const SeenBox& box, const QString& text)
{
    EXPECT_EQ(box.caption, Caption);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    // The message quotes the user's data: nothing in it is markup.
    EXPECT_EQ(box.textFormat, Qt::PlainText);
}

} // namespace

// ---------------------------------------------------------------------------
// The window's layout.

class TForm1Layout : public FormTest {
protected:
    // The designed numbers, scaled by the font's text height against 13.
    int Scaled(int designed) const
    {
        // Dividing by 13.0 keeps the fraction for lround. With a text height of 14, the width 605
        // becomes 651.54 and rounds to 652; integer division would give 651.
        const int textHeight = QFontMetrics(form->font()).height();
        return static_cast<int>(std::lround(designed * textHeight / 13.0));
    }
    QRect Scaled(const QRect& designed) const
    {
        // Position and size are scaled and rounded separately. Scaling the right and bottom edges
        // instead could give a size one pixel off.
        return {Scaled(designed.left()), Scaled(designed.top()), Scaled(designed.width()), Scaled(designed.height())};
    }
    // The order matters twice: the Tab test walks this list, and the layout tests pair it by index
    // with DesignedPlaces. A control added to one list must go to the same index of the other.
    std::vector<QWidget*> ControlsInTabOrder() const
    {
        return {form->Memo1, form->Memo2, form->Button1, form->Button2, form->Button3, form->Button4};
    }
    std::vector<QRect> DesignedPlaces() const
    {
        return {
            Scaled(DesignedMemo1),
            Scaled(DesignedMemo2),
            Scaled(DesignedButton1),
            Scaled(DesignedButton2),
            Scaled(DesignedButton3),
            Scaled(DesignedButton4),
        };
    }
};

// The frame geometry includes the title bar and borders. The size is scaled with the font, but the
// place on the screen is not.
TEST_F(TForm1Layout, WindowOpensAtItsPlaceWithItsOuterSize)
{
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(199, 117));
    EXPECT_EQ(form->frameGeometry().size(), QSize(Scaled(605), Scaled(507)));
}

TEST_F(TForm1Layout, EveryControlSitsAtItsPlaceWithItsSize)
{
    const std::vector<QWidget*> controls = ControlsInTabOrder();
    const std::vector<QRect> places = DesignedPlaces();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Geometry is relative to the parent, so the places below mean something only if the form
        // itself is the parent.
        EXPECT_EQ(controls[i]->parentWidget(), form.get()) << "control " << i;
        EXPECT_EQ(controls[i]->geometry(), places[i]) << "control " << i;
        EXPECT_TRUE(controls[i]->isVisible()) << "control " << i;
    }
}

TEST_F(TForm1Layout, ResizingMovesAndResizesNoControl)
{
    const std::vector<QRect> places = DesignedPlaces();
    // One size is larger than the designed window and one is much smaller, so neither growing nor
    // shrinking may pull the controls along, even those left outside the visible area.
    for (const QSize size : {QSize(900, 700), QSize(200, 150)}) {
        form->resize(size);
        // Lets pending resize and layout events run first; otherwise a control that does move
        // could still be seen at its old place.
        QApplication::processEvents();
        const std::vector<QWidget*> controls = ControlsInTabOrder();
        for (std::size_t i = 0; i < controls.size(); ++i)
            EXPECT_EQ(controls[i]->geometry(), places[i]) << "control " << i;
    }
}

// text() keeps an ampersand that marks a shortcut key, so adding a shortcut to a button would fail
// here as well.
TEST_F(TForm1Layout, CaptionsAreExactlyAsWritten)
{
    EXPECT_EQ(form->windowTitle(), "Bytrow");
    EXPECT_EQ(form->Button1->text(), "Save B.txt");
    EXPECT_EQ(form->Button2->text(), "load A.txt");
    EXPECT_EQ(form->Button3->text(), "-->>");
    EXPECT_EQ(form->Button4->text(), "Sqve B.bin");
}

TEST_F(TForm1Layout, TabMovesThroughMemosThenButtonsInOrder)
{
    form->activateWindow();
    // Focus reaches a widget only in the active window, and activation is up to the window system,
    // so the test waits for it before it sets the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Memo1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->Memo1);

    const std::vector<QWidget*> controls = ControlsInTabOrder();
    // Runs one step past the last control: at i = 6 the index 6 % 6 is 0, so Tab on Button4 must
    // return to Memo1. It also shows that the memos pass Tab on instead of typing it.
    for (std::size_t i = 1; i <= controls.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), controls[i % controls.size()]) << "after Tab " << i;
    }
    // Focus is back on Memo1, so the first Shift+Tab must go to Button4, index 5, and the sixth
    // ends on Memo1 again. The decrement sits in the condition because an unsigned index cannot go
    // below zero.
    for (std::size_t i = controls.size(); i-- > 0;) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), controls[i]) << "after Shift+Tab to " << i;
    }
}

TEST_F(TForm1Layout, EveryControlHasTheWindowsElevenPixelFont)
{
    // A size set in points would make pixelSize() return -1, so this also checks that the font is
    // sized in pixels.
    EXPECT_EQ(form->font().pixelSize(), 11);
    for (QWidget* control : ControlsInTabOrder())
        EXPECT_EQ(control->font(), form->font()) << control->metaObject()->className();
}

TEST_F(TForm1Layout, BackgroundIsTheButtonFaceColour)
{
    const QImage image = form->grab().toImage();
    // Between the top of the window and the memos nothing but background shows.
    EXPECT_EQ(image.pixelColor(Scaled(10), Scaled(10)), form->palette().color(QPalette::Button));
    // A second sample near the lower right corner. grab() draws the window without its frame, so
    // the points count from the top left of the client area.
    EXPECT_EQ(image.pixelColor(Scaled(580), Scaled(480)), form->palette().color(QPalette::Button));
}

TEST_F(TForm1Layout, Memo1WrapsLongLinesAndMemo2DoesNot)
{
    EXPECT_EQ(form->Memo1->Wraps(), TMemo::Wrapping::Words);
    EXPECT_EQ(form->Memo2->Wraps(), TMemo::Wrapping::None);
    // The memos are empty here, so the bars that are expected must show even with nothing to
    // scroll. Memo1 has no horizontal bar because its lines wrap to its width.
    EXPECT_TRUE(form->Memo1->verticalScrollBar()->isVisible());
    EXPECT_FALSE(form->Memo1->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(form->Memo2->verticalScrollBar()->isVisible());
    EXPECT_TRUE(form->Memo2->horizontalScrollBar()->isVisible());
}

TEST_F(TForm1Layout, AScreenReaderTellsTheMemosApart)
{
    const std::vector<std::pair<TMemo*, QString>> memos{{form->Memo1, QStringLiteral("Values")},
        {form->Memo2, QStringLiteral("Rows of literals")}};
    for (const auto& [memo, name] : memos) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(memo);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::EditableText);
        EXPECT_EQ(accessible->text(QAccessible::Name), name);
        EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty()) << name.toStdString();
    }
    EXPECT_NE(QAccessible::queryAccessibleInterface(form->Memo1)->text(QAccessible::Description),
        QAccessible::queryAccessibleInterface(form->Memo2)->text(QAccessible::Description));
}

TEST_F(TForm1Layout, MemosStartEmpty)
{
    EXPECT_EQ(form->Memo1->Text(), "");
    EXPECT_EQ(form->Memo2->Text(), "");
}

// ---------------------------------------------------------------------------
// "Save B.txt"

using SaveBTxt = FormTest;

TEST_F(SaveBTxt, WritesMemo2sTextByteForByte)
{
    // Mixes CR LF, a lone CR and a lone LF, ends without a line break, and adds control and high
    // bytes. Any translation of line ends or characters on the way to the file would change the
    // bytes.
    const std::string text = "0x55,0x8B,\r\nabc\tdef\rghi\n\x01\x7F\x80\xFF";
    form->Memo2->SetText(text);

    EXPECT_TRUE(Click(form->Button1).empty());

    EXPECT_EQ(FileBytes("b.txt"), text);
    EXPECT_EQ(form->Memo2->Text(), text);
}

TEST_F(SaveBTxt, EmptyMemo2TruncatesBTxtToNothing)
{
    // The earlier content is longer than the new one, so a save that overwrote without truncating
    // would leave old bytes behind.
    PutFile("b.txt", "earlier rows\r\n");

    EXPECT_TRUE(Click(form->Button1).empty());

    EXPECT_EQ(FileBytes("b.txt"), "");
}

TEST_F(SaveBTxt, WritesTheRowsOfLiteralRows)
{
    form->Memo1->SetText("55\r\n8B\r\n");

    Click(form->Button3);
    Click(form->Button1);

    EXPECT_EQ(FileBytes("b.txt"), "0x55,0x8B,\r\n");
}

// ---------------------------------------------------------------------------
// "load A.txt"

// The conversion runs the same rows (see LoadRows).
class LoadATxt : public FormTestWithParam<LoadRow> {};

TEST_P(LoadATxt, ReplacesMemo1WithTheTokensAndLeavesMemo2)
{
    PutFile("a.txt", GetParam().file);
    // Old text in Memo1 tells replacing from appending: a load that appended would leave these two
    // lines in front of the tokens.
    form->Memo1->SetText("earlier\r\ntext\r\n");
    form->Memo2->SetText("kept");

    EXPECT_TRUE(Click(form->Button2).empty());

    EXPECT_EQ(form->Memo1->Text(), GetParam().memoText);
    EXPECT_EQ(form->Memo2->Text(), "kept");
}

INSTANTIATE_TEST_SUITE_P(Files, LoadATxt, ::testing::ValuesIn(LoadRows()), RowName);

using LoadATxtTwice = FormTest;

TEST_F(LoadATxtTwice, GivesTheSameTextBothTimes)
{
    // Both the space and the line break separate values, and the space at the end adds no empty
    // fifth line.
    PutFile("a.txt", "55 8B\r\nEC 00 ");

    Click(form->Button2);
    const std::string first = form->Memo1->Text();
    Click(form->Button2);

    EXPECT_EQ(form->Memo1->Text(), first);
    // Equal results alone would also pass if both loads were wrong in the same way, so the text
    // itself is checked too.
    EXPECT_EQ(first, "55\r\n8B\r\nEC\r\n00\r\n");
}

// ---------------------------------------------------------------------------
// "-->>"

using LiteralRowsCommand = FormTest;

// The comma follows the last item as well, and the row ends with CR LF.
TEST_F(LiteralRowsCommand, AppendsOneRowOfItemsAndLeavesMemo1)
{
    form->Memo1->SetText("55\r\n8B\r\nEC\r\n");

    EXPECT_TRUE(Click(form->Button3).empty());

    EXPECT_EQ(form->Memo2->Text(), "0x55,0x8B,0xEC,\r\n");
    EXPECT_EQ(form->Memo1->Text(), "55\r\n8B\r\nEC\r\n");
}

TEST_F(LiteralRowsCommand, SixteenItemsToARow)
{
    // Seventeen lines, one more than a row holds, with the texts "10" to "26". They are copied as
    // digits, not converted: "25" is the sixteenth item and "26" starts the second row.
    LineList lines;
    for (int i = 0; i < 17; ++i)
        lines.push_back(std::to_string(10 + i));
    form->Memo1->SetText(TextForm(lines));

    Click(form->Button3);

    EXPECT_EQ(form->Memo2->Text(),
        "0x10,0x11,0x12,0x13,0x14,0x15,0x16,0x17,0x18,0x19,0x20,0x21,0x22,0x23,0x24,0x25,\r\n"
        "0x26,\r\n");
}

// Memo1 shows a line that reaches its edge as two lines, broken after the
// last blank that fits; "-->>" reads them so. Typed, as a person does.
struct WrappedEdgeRow : NamedRow {
    std::string after; // what follows the word that fills the first line
    std::string next;  // the rest, whose first byte does not fit
    std::string items; // '%' stands for the filling word
};

class LiteralRowsOfWrappedLines : public FormTest, public ::testing::WithParamInterface<WrappedEdgeRow> {};

TEST_P(LiteralRowsOfWrappedLines, ReadTheLinesAsMemo1ShowsThem)
{
    const WrappedEdgeRow& row = GetParam();
    const std::optional<std::string> word = WordToTheEdge(form->Memo1->DrawnFont().Widths(),
        form->Memo1->Model().Layout().WrapWidth(), row.after, row.next.front());
    ASSERT_TRUE(word.has_value());
    form->Memo1->setFocus();
    QTest::keyClicks(form->Memo1, QString::fromLatin1(*word + row.after + row.next));

    Click(form->Button3);

    std::string items = row.items;
    items.replace(items.find('%'), 1, *word);
    EXPECT_EQ(form->Memo2->Text(), items + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Edges, LiteralRowsOfWrappedLines,
    ::testing::Values(WrappedEdgeRow{"AWordAfterABlankThatFits", " bbb ", "ccc", "0x% bbb,0xccc,"},
        WrappedEdgeRow{"ABlankThatDoesNotFit", " bbb", " ccc", "0x%,0xbbb ccc,"}),
    RowName);

// Without lines there is no row at all, not even an empty one, so Memo2 keeps its text without a
// line break added.
TEST_F(LiteralRowsCommand, EmptyMemo1AppendsNothing)
{
    form->Memo2->SetText("kept");

    Click(form->Button3);

    EXPECT_EQ(form->Memo2->Text(), "kept");
}

TEST_F(LiteralRowsCommand, RunningTwiceAppendsTheRowsTwice)
{
    form->Memo1->SetText("55\r\n");

    Click(form->Button3);
    Click(form->Button3);

    // The first row already ends with a line break, so the second follows it directly, with no
    // blank line between them.
    EXPECT_EQ(form->Memo2->Text(), "0x55,\r\n0x55,\r\n");
}

// When the last line of Memo2 is unfinished, the line break goes in front of the row and none
// follows it. The result therefore ends with the comma, unlike the rows added to an empty memo.
TEST_F(LiteralRowsCommand, TypedTextWithoutLineBreakGetsTheRowOnALineOfItsOwn)
{
    form->Memo1->SetText("55\r\n");
    QTest::keyClicks(form->Memo2, "abc");
    ASSERT_EQ(form->Memo2->Text(), "abc");

    Click(form->Button3);

    EXPECT_EQ(form->Memo2->Text(), "abc\r\n0x55,");
}

// ---------------------------------------------------------------------------
// "Sqve B.bin"

using SqveBBin = FormTest;

TEST_F(SqveBBin, WritesOneBytePerLineThenSaysOk)
{
    form->Memo1->SetText("55\r\n8B\r\nEC\r\n");

    const std::vector<SeenBox> boxes = Click(form->Button4);

    EXPECT_EQ(FileBytes("b.bin"), "\x55\x8B\xEC");
    ASSERT_EQ(boxes.size(), 1u);
    ExpectInformationBox(boxes[0], "ok");
    EXPECT_EQ(form->Memo1->Text(), "55\r\n8B\r\nEC\r\n");
}

TEST_F(SqveBBin, OkBoxIsCentredOnTheScreen)
{
    form->Memo1->SetText("55\r\n");

    const std::vector<SeenBox> boxes = Click(form->Button4);

    ASSERT_EQ(boxes.size(), 1u);
    // center() rounds to whole pixels for both rectangles, which can shift the result by a pixel
    // in each direction. The limit of 2 on the sum of both distances allows for that.
    const QPoint offCentre = boxes[0].frame.center() - boxes[0].screen.center();
    EXPECT_LE(offCentre.manhattanLength(), 2) << "box at " << boxes[0].frame.x() << "," << boxes[0].frame.y();
}

TEST_F(SqveBBin, BlankLinesStoreNothing)
{
    // An empty line and one of two spaces are skipped without a failure or a zero byte, and
    // lower-case digits are accepted.
    form->Memo1->SetText("55\r\n\r\n  \r\n8b\r\n");

    Click(form->Button4);

    EXPECT_EQ(FileBytes("b.bin"), "\x55\x8B");
}

TEST_F(SqveBBin, LowEightBitsOfEachValue)
{
    // 100 is 0x100 and stores 00, DEADBEEF stores EF, and the ten digits of 00000000FF still store
    // FF because leading zeros do not count against the size.
    form->Memo1->SetText("FFFFFFFF\r\n00000000FF\r\n100\r\nDEADBEEF\r\n0\r\n");

    Click(form->Button4);

    // The length is given because the literal contains zero bytes; without it the string would end
    // after the first two.
    EXPECT_EQ(FileBytes("b.bin"), std::string("\xFF\xFF\x00\xEF\x00", 5));
}

TEST_F(SqveBBin, EmptyMemo1TruncatesBBinAndSaysOk)
{
    // No lines is a success, not a failure: the file is emptied and the box still says ok.
    PutFile("b.bin", "earlier");

    const std::vector<SeenBox> boxes = Click(form->Button4);

    EXPECT_EQ(FileBytes("b.bin"), "");
    ASSERT_EQ(boxes.size(), 1u);
    ExpectInformationBox(boxes[0], "ok");
}

// The conversion runs the same rows (see BadValueRows).
class SqveBBinBadLine : public FormTestWithParam<BadValueRow> {};

TEST_P(SqveBBinBadLine, ShowsTheFailureLeavesBBinAndSelectsTheLine)
{
    PutFile("b.bin", "earlier");
    // Two good lines come before the bad one, so the conversion has values in hand when it fails.
    // b.bin must still keep its old content, which means nothing is written before all lines have
    // converted.
    const std::string text = "55\r\n8B\r\n" + GetParam().line + "\r\nEC\r\n";
    form->Memo1->SetText(text);

    const std::vector<SeenBox> boxes = Click(form->Button4);

    ASSERT_EQ(boxes.size(), 1u) << "the failure, and no \"ok\"";
    // The box ends the conversion's message with a period (see FailureTextOf).
    ExpectFailureBox(boxes[0], Latin1(GetParam().message + "."));
    // memo1HasSelection was noted while the box was up; the selection checks below look at the
    // memo after it closed.
    EXPECT_FALSE(boxes[0].memo1HasSelection) << "the line is selected once the box is closed";
    EXPECT_EQ(FileBytes("b.bin"), "earlier");
    EXPECT_EQ(form->Memo1->Text(), text);

    // Line 2 from its start to its end.
    const TextModel& model = form->Memo1->Model();
    // Lines count from 0, so the bad line is number 2. The selection covers its characters but not
    // the line break after it.
    EXPECT_EQ(form->Memo1->SelectionStart(), model.LineStart(2));
    EXPECT_EQ(form->Memo1->SelectionEnd(), model.LineStart(2) + GetParam().line.size());
}

INSTANTIATE_TEST_SUITE_P(BadValues, SqveBBinBadLine, ::testing::ValuesIn(BadValueRows()), RowName);

using SqveBBinFarBadLine = FormTest;

TEST_F(SqveBBinFarBadLine, LineIsScrolledIntoView)
{
    LineList lines(900, "55");
    lines.push_back("zz");
    lines.resize(1000, "55");
    form->Memo1->SetText(TextForm(lines));
    ASSERT_EQ(form->Memo1->FirstVisibleLine(), 0u);

    const std::vector<SeenBox> boxes = Click(form->Button4);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "'$zz' is not a valid integer value.");
    EXPECT_EQ(form->Memo1->SelectedText(), "zz");
    const std::size_t first = form->Memo1->FirstVisibleLine();
    const std::size_t shown = form->Memo1->LinesOnScreen();
    EXPECT_LE(first, 900u);
    EXPECT_LT(900u, first + shown);
}

// ---------------------------------------------------------------------------
// Failures of the files, each in the failure box; the memos stay as they were.

class FileFault : public FormTestWithParam<FileFaultRow> {
protected:
    // Rows number the buttons from 1, as the member names do. A wrong number, 0 included, makes
    // at() throw instead of reading outside the array.
    QAbstractButton* Button() const
    {
        const std::array<QPushButton*, 4> buttons{form->Button1, form->Button2, form->Button3, form->Button4};
        return buttons.at(static_cast<std::size_t>(GetParam().button - 1));
    }
};

TEST_P(FileFault, ShowsTheFailureAndLeavesTheMemos)
{
    // Sets up the fault before the click, since the command meets it when it opens or creates its
    // file.
    GetParam().arrange();
    form->Memo1->SetText("55\r\n");
    form->Memo2->SetText("0x55,\r\n");

    const std::vector<SeenBox> boxes = Click(Button());

    ASSERT_EQ(boxes.size(), 1u) << "the failure, and no \"ok\"";
    // The rows write the path in UTF-8, the form of file names on every
    // system.
    ExpectFailureBox(boxes[0], QString::fromStdString(GetParam().message(Dir())));
    EXPECT_EQ(form->Memo1->Text(), "55\r\n");
    EXPECT_EQ(form->Memo2->Text(), "0x55,\r\n");
}

// A directory named in French and Russian, in UTF-8 as the program names
// files.
const std::string AnyLanguage = "caf\xC3\xA9_\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5";

std::vector<FileFaultRow> FileFaultRows()
{
    std::vector<FileFaultRow> rows{
        FileFaultRow{"ATxtMissing", 2, [] {},
            [](const std::filesystem::path& dir) { return OpenFailure(dir / "a.txt", NoSuchFileText()); }},
        FileFaultRow{"ATxtADirectory", 2, [] { std::filesystem::create_directory("a.txt"); },
            [](const std::filesystem::path& dir) { return OpenFailure(dir / "a.txt", DirectoryAsFileText()); }},
        FileFaultRow{"ATxtMissingInADirectoryOfAnyLanguage", 2,
            [] {
                std::filesystem::create_directory(FilePath(AnyLanguage));
                // The missing a.txt is then looked for in this directory, and the message must
                // quote the full path with the non-ASCII name intact.
                std::filesystem::current_path(FilePath(AnyLanguage));
            },
            [](const std::filesystem::path& dir) {
                return OpenFailure(dir / FilePath(AnyLanguage) / "a.txt", NoSuchFileText());
            }},
        FileFaultRow{"BTxtADirectory", 1, [] { std::filesystem::create_directory("b.txt"); },
            [](const std::filesystem::path& dir) { return CreateFailure(dir / "b.txt", DirectoryAsFileText()); }},
        FileFaultRow{"BBinADirectory", 4, [] { std::filesystem::create_directory("b.bin"); },
            [](const std::filesystem::path& dir) { return CreateFailure(dir / "b.bin", DirectoryAsFileText()); }},
    };
    for (FileFaultRow& row : SystemFileFaultRows())
        rows.push_back(row);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Files, FileFault, ::testing::ValuesIn(FileFaultRows()), RowName);

// What a memo was asked for and found no memory for is said in the failure
// box, once the memo has returned.
using MemoOutOfMemory = FormTest;

TEST_F(MemoOutOfMemory, ShowsTheFailureBox)
{
    for (TMemo* memo : {form->Memo1, form->Memo2}) {
        // The signal is emitted by hand, so no memory has to run out. Both memos are tried, and
        // one whose signal reached nothing would give no box and stop at the size check.
        const std::vector<SeenBox> boxes = While([memo] { emit memo->OutOfMemory(); });
        ASSERT_EQ(boxes.size(), 1u);
        ExpectFailureBox(boxes[0], QStringLiteral("Out of memory."));
    }
}

// ---------------------------------------------------------------------------
// 8-bit text from "a.txt" through the memos to "b.txt" and "b.bin".

using EightBitFidelity = FormTest;

TEST_F(EightBitFidelity, EveryByteTheLoadLetsThroughReachesBTxtUnchanged)
{
    // The load stops at NUL, ends lines at CR and LF and splits at spaces;
    // every other byte value stays inside its token. The letters around it
    // keep it from being trimmed by "-->>".
    LineList tokens;
    std::string file;
    for (int b = 0x01; b <= 0xFF; ++b) {
        if (b == '\r' || b == '\n' || b == ' ')
            continue;
        tokens.push_back(std::string("A") + static_cast<char>(b) + "A");
        file += std::string(tokens.back()) + " ";
    }
    PutFile("a.txt", file);

    Click(form->Button2);
    ASSERT_EQ(form->Memo1->Text(), TextForm(tokens));
    ASSERT_EQ(LineCount(*form->Memo1), tokens.size());

    Click(form->Button3);
    Click(form->Button1);

    // The rows as the conversion makes them, whose own tests check how.
    EXPECT_EQ(FileBytes("b.txt"), TextForm(BuildLiteralRows(tokens)));
}

TEST_F(EightBitFidelity, EveryByteValueReachesBBin)
{
    static const char* const digits[2] = {"0123456789ABCDEF", "0123456789abcdef"};
    std::string file;
    std::string bytes;
    for (int b = 0x00; b <= 0xFF; ++b) {
        // Even values are written with upper-case digits and odd ones with lower-case, so both
        // forms are read: 0xAC becomes "AC" and 0xAB becomes "ab".
        const char* const d = digits[b % 2];
        // The file holds digits, not the bytes themselves, so value 0 is the text "00" and no NUL
        // ends the load early. The braces build the string from the three characters.
        file += std::string{d[b >> 4], d[b & 0x0F], ' '};
        bytes.push_back(static_cast<char>(b));
    }
    PutFile("a.txt", file);

    Click(form->Button2);
    const std::vector<SeenBox> boxes = Click(form->Button4);

    EXPECT_EQ(FileBytes("b.bin"), bytes);
    ASSERT_EQ(boxes.size(), 1u);
    ExpectInformationBox(boxes[0], "ok");
}

} // namespace bytrow::test
