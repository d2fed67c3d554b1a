// Keys through the real memo, as a person types them: the text, the caret
// and the selection after each sequence.

#include <cstdint>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "memo/TMemo.h"
#include "memo/TMemoFont.h"
#include "tests/support/NamedRow.h"
#include "tests/support/DesignedPlaces.h"

namespace bytrow::test {

namespace {

// A key with its modifiers, or text typed, or a pause in typing (by the
// memo's clock, which the test drives).
struct Key {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
    std::int64_t pauseMs = 0;
};

Key Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The empty text is what sends this down the keyClick branch of the loop.
    return {key, modifiers, {}};
}

Key Type(const QString& text)
{
    return {Qt::Key_unknown, Qt::NoModifier, text};
}

Key Pause(std::int64_t ms)
{
    return {Qt::Key_unknown, Qt::NoModifier, {}, ms};
}

// Single modifiers; `Ctrl | Shift` joins them into the flags that Press takes.
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;

// The rows fill this by position, the name for NamedRow first, so a field added or moved here
// shifts the values in every row below.
struct KeysRow : NamedRow {
    std::string text;
    // Offsets count bytes of `text`, and both bytes of a CR LF count: in "a\r\nb" the b starts at
    // 3. The anchor may lie after the caret, as in the row that starts with 2, 1.
    std::size_t anchor;
    std::size_t caret;
    std::vector<Key> keys;
    std::string after;
    // Equal to caretAfter when the keys leave nothing selected.
    std::size_t anchorAfter;
    std::size_t caretAfter;
};

// A shown memo like Memo1, with the focus, and an empty clipboard.
class MemoKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<QWidget>();
        host_->resize(600, 480);
        memo_ = new TMemo(TMemo::Wrapping::Words, host_.get());
        memo_->setGeometry(DesignedMemo1);
        memo_->SetClock([this] { return now_; });
        host_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
        QApplication::clipboard()->clear();
    }

    void Press(const std::vector<Key>& keys)
    {
        for (const Key& key : keys) {
            if (key.pauseMs > 0) {
                now_ += key.pauseMs;
            } else if (key.text.isEmpty()) {
                QTest::keyClick(memo_, key.key, key.modifiers);
            } else {
                // Each character as a key that types it, as a keyboard
                // layout or a compose sequence gives it, a moment apart.
                for (const QChar c : key.text) {
                    QTest::sendKeyEvent(QTest::Click, memo_, Qt::Key_unknown, QString(c), Qt::NoModifier);
                    now_ += 100;
                }
            }
        }
    }

    std::unique_ptr<QWidget> host_;
    TMemo* memo_ = nullptr;
    std::int64_t now_ = 0;
};

// The parameter comes in through WithParamInterface because the fixture itself has none. That lets
// two suites with different row types share one SetUp.
class MemoKeys : public MemoKeysTest, public ::testing::WithParamInterface<KeysRow> {};

TEST_P(MemoKeys, TextCaretAndSelection)
{
    const KeysRow& row = GetParam();
    memo_->SetText(row.text);
    memo_->SetSelection(row.anchor, row.caret);
    memo_->setFocus();
    Press(row.keys);
    EXPECT_EQ(memo_->Text(), row.after);
    EXPECT_EQ(memo_->Anchor(), row.anchorAfter);
    EXPECT_EQ(memo_->Caret(), row.caretAfter);
}

// Wraps in Memo1's width after "55 " in any of the tests' faces: the word
// after it is too long to follow on that row, and fits a row of its own.
const std::string Wide = "DEADBEEF 00C0FFEE 7F 55 8BEC83EC1853565700";

INSTANTIATE_TEST_SUITE_P(Keys, MemoKeys,
    ::testing::Values(KeysRow{"TypeIntoEmpty", "", 0, 0, {Type("55 8B")}, "55 8B", 5, 5},
        KeysRow{"EnterPutsCrLf", "ab", 1, 1, {Press(Qt::Key_Return)}, "a\r\nb", 3, 3},
        KeysRow{"TypingReplacesTheSelection", "55 8B", 0, 2, {Type("EC")}, "EC 8B", 2, 2},
        KeysRow{"BackspaceTakesACrLfWhole", "a\r\nb", 3, 3, {Press(Qt::Key_Backspace)}, "ab", 1, 1},
        KeysRow{"DeleteTakesACrLfWhole", "a\r\nb", 1, 1, {Press(Qt::Key_Delete)}, "ab", 1, 1},
        KeysRow{"DeleteAtTheEndDoesNothing", "ab", 2, 2, {Press(Qt::Key_Delete)}, "ab", 2, 2},
        KeysRow{"LeftPassesACrLfWhole", "a\r\nb", 3, 3, {Press(Qt::Key_Left)}, "a\r\nb", 1, 1},
        KeysRow{"RightPassesACrLfWhole", "a\r\nb", 1, 1, {Press(Qt::Key_Right)}, "a\r\nb", 3, 3},
        KeysRow{"LoneCrAndLfArePassedOneAByte", "a\rb\nc", 0, 0,
            {Press(Qt::Key_Right), Press(Qt::Key_Right), Press(Qt::Key_Right), Press(Qt::Key_Right)}, "a\rb\nc", 4, 4},
        KeysRow{"ShiftRightSelects", "abc", 0, 0, {Press(Qt::Key_Right, Shift), Press(Qt::Key_Right, Shift)}, "abc", 0,
            2},
        KeysRow{"RightEndsASelectionAtItsEnd", "abc", 0, 2, {Press(Qt::Key_Right)}, "abc", 2, 2},
        KeysRow{"LeftEndsASelectionAtItsStart", "abc", 2, 1, {Press(Qt::Key_Left)}, "abc", 1, 1},
        KeysRow{"HomeAndEndOfTheRow", "abc\r\ndef", 6, 6, {Press(Qt::Key_End)}, "abc\r\ndef", 8, 8},
        KeysRow{"HomeOfTheRow", "abc\r\ndef", 7, 7, {Press(Qt::Key_Home)}, "abc\r\ndef", 5, 5},
        KeysRow{"ShiftHomeSelectsToTheRowStart", "abc\r\ndef", 7, 7, {Press(Qt::Key_Home, Shift)}, "abc\r\ndef", 7, 5},
        KeysRow{"CtrlHomeAndCtrlEnd", "ab\r\ncd\r\nef", 4, 4, {Press(Qt::Key_End, Ctrl)}, "ab\r\ncd\r\nef", 10, 10},
        KeysRow{"CtrlShiftHomeSelectsToTheStart", "ab\r\ncd", 5, 5, {Press(Qt::Key_Home, Ctrl | Shift)}, "ab\r\ncd", 5,
            0},
        KeysRow{"DownAndUpKeepTheColumn", "abcd\r\nx\r\nabcd", 3, 3, {Press(Qt::Key_Down), Press(Qt::Key_Down)},
            "abcd\r\nx\r\nabcd", 12, 12},
        KeysRow{"DownOnTheLastRowGoesToItsEnd", "ab\r\ncd", 4, 4, {Press(Qt::Key_Down)}, "ab\r\ncd", 6, 6},
        KeysRow{"UpOnTheFirstRowGoesToItsStart", "abcd", 2, 2, {Press(Qt::Key_Up)}, "abcd", 0, 0},
        KeysRow{"WordsRight", "55 8B EC", 0, 0, {Press(Qt::Key_Right, Ctrl), Press(Qt::Key_Right, Ctrl)}, "55 8B EC", 6,
            6},
        KeysRow{"WordsLeft", "55 8B EC", 8, 8, {Press(Qt::Key_Left, Ctrl)}, "55 8B EC", 6, 6},
        KeysRow{"WordPassesALineBreak", "55\r\n8B", 2, 2, {Press(Qt::Key_Right, Ctrl)}, "55\r\n8B", 4, 4},
        KeysRow{"CtrlBackspaceTakesTheWordBefore", "55 8B", 5, 5, {Press(Qt::Key_Backspace, Ctrl)}, "55 ", 3, 3},
        KeysRow{"CtrlDeleteTakesTheWordAfter", "55 8B", 0, 0, {Press(Qt::Key_Delete, Ctrl)}, "8B", 0, 0},
        KeysRow{"SelectAllThenType", "55\r\n8B", 1, 1, {Press(Qt::Key_A, Ctrl), Type("x")}, "x", 1, 1},
        KeysRow{"UndoTakesTheLastWordBack", "", 0, 0, {Type("55 8B"), Press(Qt::Key_Z, Ctrl)}, "55", 2, 2},
        KeysRow{"RedoWithCtrlY", "", 0, 0, {Type("ab"), Press(Qt::Key_Z, Ctrl), Press(Qt::Key_Y, Ctrl)}, "ab", 2, 2},
        KeysRow{"RedoWithCtrlShiftZ", "", 0, 0, {Type("ab"), Press(Qt::Key_Z, Ctrl), Press(Qt::Key_Z, Ctrl | Shift)},
            "ab", 2, 2},
        KeysRow{"CutAndPaste", "55 8B", 0, 2, {Press(Qt::Key_X, Ctrl), Press(Qt::Key_End), Press(Qt::Key_V, Ctrl)},
            " 8B55", 5, 5},
        KeysRow{"PasteIsAnUndoStepOfItsOwn", "PP", 0, 2,
            {Press(Qt::Key_C, Ctrl), Press(Qt::Key_End), Type("ab"), Press(Qt::Key_V, Ctrl), Press(Qt::Key_Z, Ctrl)},
            "PPab", 4, 4},
        KeysRow{"ShiftDeleteCutsShiftInsertPastes", "55 8B", 0, 2,
            {Press(Qt::Key_Delete, Shift), Press(Qt::Key_End), Press(Qt::Key_Insert, Shift)}, " 8B55", 5, 5},
        KeysRow{"CtrlInsertCopies", "55 8B", 3, 5,
            {Press(Qt::Key_Insert, Ctrl), Press(Qt::Key_Home), Press(Qt::Key_V, Ctrl)}, "8B55 8B", 2, 2},
        KeysRow{"Latin1CharacterIsItsByte", "", 0, 0, {Type(QStringLiteral("\u00e9\u00ff"))}, "\xe9\xff", 2, 2},
        KeysRow{"CharacterWithoutALatin1ByteIsAQuestionMark", "a", 1, 1, {Type(QStringLiteral("\u20ac"))}, "a?", 2, 2},
        KeysRow{"TabIsNotTyped", "a", 1, 1, {Press(Qt::Key_Tab)}, "a", 1, 1},
        // End on a wrapped row stands at the end of that row; typing goes
        // in there, before the next row's first word.
        KeysRow{"EndOfAWrappedRow", Wide, 0, 0, {Press(Qt::Key_End), Type("x")},
            "DEADBEEF 00C0FFEE 7F 55 x8BEC83EC1853565700", 25, 25}),
    RowName);

// Keys typed into an empty memo, then Ctrl+Z until nothing is left to undo:
// the text after each. Typing goes into steps a word at a time (the blanks
// before a word go with it), each line break a step of its own, and a pause
// of a second starts a step too; a cut, a paste and a drop are a step each.
struct UndoRow : NamedRow {
    std::vector<Key> keys;
    std::vector<std::string> undone;
};

class MemoUndoSteps : public MemoKeysTest, public ::testing::WithParamInterface<UndoRow> {};

TEST_P(MemoUndoSteps, CtrlZTakesBackAStepAtATime)
{
    memo_->setFocus();
    Press(GetParam().keys);
    const std::string done = memo_->Text();
    for (const std::string& text : GetParam().undone) {
        ASSERT_TRUE(memo_->CanUndo()) << "before " << text;
        QTest::keyClick(memo_, Qt::Key_Z, Ctrl);
        EXPECT_EQ(memo_->Text(), text);
    }
    EXPECT_FALSE(memo_->CanUndo());
    while (memo_->CanRedo())
        QTest::keyClick(memo_, Qt::Key_Y, Ctrl);
    EXPECT_EQ(memo_->Text(), done);
}

INSTANTIATE_TEST_SUITE_P(Steps, MemoUndoSteps,
    ::testing::Values(UndoRow{"EachWordAndLineBreak",
                          {Type("abc"), Press(Qt::Key_Return), Type("def"), Press(Qt::Key_Return), Type("ghi")},
                          {"abc\r\ndef\r\n", "abc\r\ndef", "abc\r\n", "abc", ""}},
        UndoRow{"AWordWithTheBlanksBeforeIt", {Type("55 8B  EC")}, {"55 8B", "55", ""}},
        UndoRow{"BlanksBeforeALineBreak", {Type("a "), Press(Qt::Key_Return), Type(" b")}, {"a \r\n", "a ", "a", ""}},
        UndoRow{"APauseStartsAStep", {Type("ab"), Pause(1000), Type("cd")}, {"ab", ""}},
        UndoRow{"AShorterPauseDoesNot", {Type("ab"), Pause(899), Type("cd")}, {""}},
        UndoRow{"BackspacesAfterAPause",
            {Type("abcd"), Press(Qt::Key_Backspace), Pause(1000), Press(Qt::Key_Backspace)}, {"abc", "abcd", ""}},
        UndoRow{"ACutIsAStep", {Type("ab cd"), Press(Qt::Key_Home, Shift), Press(Qt::Key_X, Ctrl), Type("x")},
            {"", "ab cd", "ab", ""}},
        UndoRow{"APasteIsAStep",
            {Type("ab"), Press(Qt::Key_Home, Shift), Press(Qt::Key_C, Ctrl), Press(Qt::Key_End), Press(Qt::Key_V, Ctrl),
                Type("c")},
            {"abab", "ab", ""}}),
    RowName);

// Text that comes in, typed as one key, committed by an input method or
// pasted, as the memo's bytes: composed first (NFC), so a letter and its
// combining mark that have a Latin-1 byte become that byte; every other
// character without one becomes one "?", a character beyond the 16-bit
// range (a surrogate pair) too.
struct IncomingRow : NamedRow {
    // UTF-16, so a character beyond the 16-bit range takes two QChars here though it must give a
    // single byte.
    QString text;
    // Compared byte for byte with Text(), in Latin-1 and not UTF-8: é is the one byte E9.
    std::string bytes;
};

class MemoIncomingText : public MemoKeysTest, public ::testing::WithParamInterface<IncomingRow> {};

// The three ways run one after another on the same memo, each starting from an empty text.
TEST_P(MemoIncomingText, TypedCommittedAndPastedAlike)
{
    const IncomingRow& row = GetParam();
    memo_->setFocus();
    // The whole string goes in one event. Sent by QChar, as the key rows do it, a surrogate pair
    // would be split and a letter would arrive apart from its mark.
    QTest::sendKeyEvent(QTest::Click, memo_, Qt::Key_unknown, row.text, Qt::NoModifier);
    EXPECT_EQ(memo_->Text(), row.bytes) << "typed";

    // Without this the committed text would be added to the typed text.
    memo_->SetText("");
    QInputMethodEvent commit;
    // Only a commit string is set, with no preedit text, as when a composition is finished.
    commit.setCommitString(row.text);
    // Delivered before sendEvent returns, so the text can be checked at once.
    QApplication::sendEvent(memo_, &commit);
    EXPECT_EQ(memo_->Text(), row.bytes) << "committed by an input method";

    memo_->SetText("");
    QApplication::clipboard()->setText(row.text);
    QTest::keyClick(memo_, Qt::Key_V, Ctrl);
    EXPECT_EQ(memo_->Text(), row.bytes) << "pasted";
}

// "e" with U+0301 composes to U+00E9 and gives E9. "q" with the same mark has no composed form, so
// the q stays and the mark alone becomes "?". U+0151 is already one character but lies above FF,
// so it gives "?" too. In "hi 😀 there" the pair's two QChars give one "?".
INSTANTIATE_TEST_SUITE_P(Characters, MemoIncomingText,
    ::testing::Values(IncomingRow{"Latin1Letters", QStringLiteral("\u00e9 \u00ff"), "\xe9 \xff"},
        IncomingRow{"EuroSign", QStringLiteral("\u20ac"), "?"},
        IncomingRow{"OWithDoubleAcute", QStringLiteral("\u0151"), "?"},
        IncomingRow{"SurrogatePairIsOneCharacter", QStringLiteral("\U0001F600"), "?"},
        IncomingRow{"PairInText", QStringLiteral("hi \U0001F600 there"), "hi ? there"},
        IncomingRow{"LetterAndCombiningMark", QStringLiteral("e\u0301"), "\xe9"},
        IncomingRow{"CapitalAWithRingComposed", QStringLiteral("A\u030a"), "\xc5"},
        IncomingRow{"MarkWithoutALatin1Composition", QStringLiteral("q\u0301"), "q?"},
        IncomingRow{"CjkCharacters", QStringLiteral("\u65e5\u672c"), "??"}),
    RowName);

// What a key costs the memo: the rows it shows laid out once, the caret's
// row looked up once, and only the rows the key changed painted again (the
// whole viewport where it scrolled). The memo has no focus, so no blink of
// the caret paints between.
struct KeyCostRow : NamedRow {
    TMemo::Wrapping wrapping;
    std::string text;
    std::size_t caret;
    Key key;
    // The rows painted again, counted from the top of the viewport; a last
    // row past the viewport stands for its last row.
    std::size_t firstRow;
    std::size_t lastRow;
};

class MemoKeyCost : public ::testing::TestWithParam<KeyCostRow> {};

TEST_P(MemoKeyCost, LaysOutOnceFindsTheCaretOnceAndPaintsWhatChanged)
{
    const KeyCostRow& row = GetParam();
    QWidget host;
    host.resize(600, 480);
    auto* memo = new TMemo(row.wrapping, &host);
    memo->setGeometry(row.wrapping == TMemo::Wrapping::Words ? DesignedMemo1 : DesignedMemo2);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    memo->clearFocus();
    memo->SetText(row.text);
    // Measured whole first, so that the place the caret goes to is in the
    // scroll bar's range and the key scrolls nothing sideways.
    if (row.wrapping == TMemo::Wrapping::None)
        memo->Model().CompleteLayout();
    memo->SetCaret(row.caret);
    QApplication::processEvents();
    memo->ResetCounts();

    if (row.key.text.isEmpty())
        QTest::keyClick(memo, row.key.key, row.key.modifiers);
    else
        QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, row.key.text, Qt::NoModifier);
    QApplication::processEvents();

    const TMemo::Counts counts = memo->Counted();
    EXPECT_LE(counts.layouts, 1);
    EXPECT_EQ(counts.caretLookups, 1);
    EXPECT_GE(counts.paints, 1);
    const int height = memo->DrawnFont().RowHeight();
    const auto lastShown = static_cast<std::size_t>((memo->viewport()->height() - 1 - TMemoView::TopMargin) / height);
    const std::size_t last = std::min(row.lastRow, lastShown);
    EXPECT_EQ(counts.paintedRows, static_cast<int>(last - row.firstRow + 1));
}

// Forty short lines, nine bytes each: line k starts at 9k.
std::string ShortLines()
{
    std::string text;
    for (int k = 0; k < 40; ++k)
        text += "line " + std::to_string(10 + k) + "\r\n";
    return text;
}

constexpr std::size_t Bottom = ~std::size_t{0};
constexpr std::size_t TwentyMegabytes = std::size_t{20} << 20;

INSTANTIATE_TEST_SUITE_P(Keys, MemoKeyCost,
    ::testing::Values(KeyCostRow{"LetterInTheMiddleOfALine", TMemo::Wrapping::Words, ShortLines(), 47, Type("x"), 5, 5},
        KeyCostRow{"LetterInTheMiddleOfALineOfMemo2", TMemo::Wrapping::None, ShortLines(), 47, Type("x"), 5, 5},
        KeyCostRow{"EnterRepaintsFromItsRowDown", TMemo::Wrapping::Words, ShortLines(), 47, Press(Qt::Key_Return), 5,
            Bottom},
        KeyCostRow{"BackspaceAtALinesStartRepaintsFromTheRowAbove", TMemo::Wrapping::Words, ShortLines(), 45,
            Press(Qt::Key_Backspace), 4, Bottom},
        KeyCostRow{"RightInALine", TMemo::Wrapping::Words, ShortLines(), 47, Press(Qt::Key_Right), 5, 5},
        KeyCostRow{"DownPaintsTheRowsLeftAndReached", TMemo::Wrapping::Words, ShortLines(), 47, Press(Qt::Key_Down), 5,
            6},
        KeyCostRow{"ShiftDownPaintsTheRowsSelected", TMemo::Wrapping::None, ShortLines(), 47,
            Press(Qt::Key_Down, Shift), 5, 6},
        KeyCostRow{"PageDownScrollsAndPaintsAll", TMemo::Wrapping::Words, ShortLines(), 0, Press(Qt::Key_PageDown), 0,
            Bottom},
        KeyCostRow{"LetterInA20MegabyteLine", TMemo::Wrapping::None, std::string(TwentyMegabytes, 'a') + "\r\nb",
            TwentyMegabytes / 2, Type("x"), 0, 0},
        KeyCostRow{"RightInA20MegabyteLineThatWraps", TMemo::Wrapping::Words, std::string(TwentyMegabytes, 'a'), 0,
            Press(Qt::Key_Right), 0, 0}),
    RowName);

} // namespace

} // namespace bytrow::test
