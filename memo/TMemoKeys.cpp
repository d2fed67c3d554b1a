/*
 * Turns key presses and input method events into calls on the editor, which makes the moves and
 * the edits. Press tries undo, redo and the clipboard keys first, then hands the key to Move, and
 * only then looks at deletions, Enter and plain text, so the first match settles what a key does.
 * Text committed by an input method joins the same path as typed text. Query works the other way,
 * describing the caret and the text near it from the model, the view and the editor.
 */
#include "memo/TMemoKeys.h"

#include <algorithm>
#include <string>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>

#include "memo/Latin1.h"
#include "memo/TMemo.h"
#include "memo/TMemoEditor.h"
#include "memo/TMemoView.h"
#include "textmodel/CaretMoves.h"
#include "textmodel/DisplayLineSource.h"

namespace bytrow {

TMemoKeys::TMemoKeys(TMemo& memo, TMemoView& view, TMemoEditor& editor) : memo_(memo), view_(view), editor_(editor)
{
}

bool TMemoKeys::Move(QKeyEvent* e)
{
    const TextModel& model = memo_.Model();
    using Key = QKeySequence::StandardKey;
    bool select = false;
    // Sets `select` as a side effect. The chain below stops at its first match, so the branch that
    // runs sees the value its own key set.
    const auto is = [e, &select](Key move, Key selecting) {
        if (e->matches(move)) {
            select = false;
            return true;
        }
        if (e->matches(selecting)) {
            select = true;
            return true;
        }
        return false;
    };
    const CaretMoves::Caret caret = editor_.Caret();
    // Signed, so that -page below means rows upward.
    const auto page = static_cast<std::ptrdiff_t>(memo_.LinesOnScreen());
    if (is(Key::MoveToNextChar, Key::SelectNextChar)) {
        // Without Shift, a selection collapses to its edge instead of the caret stepping: with
        // bytes 3 to 8 selected, Right puts the caret at 8 and Left at 3.
        const std::size_t to = !select && editor_.HasSelection() ? editor_.SelectionEnd()
                                                                 : CaretMoves::NextCharacter(model, caret.pos);
        editor_.MoveCaret({to, false}, select);
    } else if (is(Key::MoveToPreviousChar, Key::SelectPreviousChar)) {
        const std::size_t to = !select && editor_.HasSelection() ? editor_.SelectionStart()
                                                                 : CaretMoves::PreviousCharacter(model, caret.pos);
        editor_.MoveCaret({to, false}, select);
    } else if (is(Key::MoveToNextWord, Key::SelectNextWord)) {
        editor_.MoveCaret({CaretMoves::NextWord(model, caret.pos), false}, select);
    } else if (is(Key::MoveToPreviousWord, Key::SelectPreviousWord)) {
        editor_.MoveCaret({CaretMoves::PreviousWord(model, caret.pos), false}, select);
    } else if (is(Key::MoveToNextLine, Key::SelectNextLine)) {
        editor_.MoveRows(1, select);
    } else if (is(Key::MoveToPreviousLine, Key::SelectPreviousLine)) {
        editor_.MoveRows(-1, select);
    } else if (is(Key::MoveToNextPage, Key::SelectNextPage)) {
        // The view scrolls a page before the caret moves by as many rows, so the caret keeps its
        // height in the window except near the ends of the text.
        view_.SetTopRow(view_.TopRow() + memo_.LinesOnScreen());
        editor_.MoveRows(page, select);
    } else if (is(Key::MoveToPreviousPage, Key::SelectPreviousPage)) {
        const std::size_t top = view_.TopRow();
        // Stops at row 0, as the subtraction is unsigned: with 30 lines on screen, top row 50
        // gives 20 and top row 10 gives 0.
        view_.SetTopRow(top > memo_.LinesOnScreen() ? top - memo_.LinesOnScreen() : 0);
        editor_.MoveRows(-page, select);
    } else if (is(Key::MoveToStartOfLine, Key::SelectStartOfLine)
        || is(Key::MoveToStartOfBlock, Key::SelectStartOfBlock)) {
        editor_.MoveCaret(CaretMoves::RowStart(model, caret), select);
    } else if (is(Key::MoveToEndOfLine, Key::SelectEndOfLine) || is(Key::MoveToEndOfBlock, Key::SelectEndOfBlock)) {
        editor_.MoveCaret(CaretMoves::RowEnd(model, caret), select);
    } else if (is(Key::MoveToStartOfDocument, Key::SelectStartOfDocument)) {
        editor_.MoveCaret({0, false}, select);
    } else if (is(Key::MoveToEndOfDocument, Key::SelectEndOfDocument)) {
        editor_.MoveCaret({model.Size(), false}, select);
    } else {
        // Nothing has been touched yet, so Press can go on trying the key.
        return false;
    }
    return true;
}

bool TMemoKeys::Press(QKeyEvent* e)
{
    const TextModel& model = memo_.Model();
    // Keypad keys count as their main counterparts. The tests below compare the whole set, so
    // `ctrl` means Control alone.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    const bool ctrl = mods == Qt::ControlModifier;
    const bool shift = mods == Qt::ShiftModifier;
    const std::size_t caret = editor_.Caret().pos;
    // The rows the key moves over and shows, laid out once for all it does.
    view_.LayOutShown(caret, true);
    if (e->matches(QKeySequence::Undo)) {
        editor_.Undo();
    } else if (e->matches(QKeySequence::Redo) || (ctrl && key == Qt::Key_Y)
        || (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_Z)) {
        editor_.Redo();
    } else if (e->matches(QKeySequence::Copy) || (ctrl && key == Qt::Key_Insert)) {
        editor_.Copy();
    } else if (e->matches(QKeySequence::Cut) || (shift && key == Qt::Key_Delete)) {
        // Shift+Delete is taken here even with nothing selected; the Delete branch below asks for
        // no modifier.
        editor_.Cut();
    } else if (e->matches(QKeySequence::Paste) || (shift && key == Qt::Key_Insert)) {
        editor_.Paste();
    } else if (e->matches(QKeySequence::SelectAll)) {
        editor_.SelectAll();
    } else if (Move(e)) {
    } else if (e->matches(QKeySequence::DeleteStartOfWord)) {
        if (editor_.HasSelection()) {
            editor_.DeleteSelection();
        } else {
            // Edit wants a start and a length: a word starting at 7 with the caret at 12 removes 5
            // bytes from 7.
            const std::size_t from = CaretMoves::PreviousWord(model, caret);
            editor_.Edit(from, caret - from, {}, EditKind::Other);
        }
    } else if (e->matches(QKeySequence::DeleteEndOfWord)) {
        if (editor_.HasSelection())
            editor_.DeleteSelection();
        else
            editor_.Edit(caret, CaretMoves::NextWord(model, caret) - caret, {}, EditKind::Other);
    } else if (key == Qt::Key_Backspace && (mods == Qt::NoModifier || shift)) {
        // At the start of the text with nothing selected no edit is made, yet the key still counts
        // as handled.
        if (editor_.HasSelection()) {
            editor_.DeleteSelection();
        } else if (caret > 0) {
            const std::size_t from = CaretMoves::PreviousCharacter(model, caret);
            editor_.Edit(from, caret - from, {}, EditKind::Backspace);
        }
    } else if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        if (editor_.HasSelection())
            editor_.DeleteSelection();
        else if (caret < model.Size())
            editor_.Edit(caret, CaretMoves::NextCharacter(model, caret) - caret, {}, EditKind::Delete);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (mods == Qt::NoModifier || shift)) {
        editor_.ReplaceSelection("\r\n");
    } else {
        const std::string bytes = TypedBytes(e->text());
        // Keys that give no bytes, and those held with Ctrl, Alt or Meta, go back unhandled. Shift
        // passes, as capitals need it.
        if (bytes.empty() || (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        editor_.ReplaceSelection(bytes);
    }
    return true;
}

void TMemoKeys::InputMethod(QInputMethodEvent* e)
{
    if (!memo_.Busy() && !e->commitString().isEmpty()) {
        if (const std::string bytes = TypedBytes(e->commitString()); !bytes.empty())
            editor_.ReplaceSelection(bytes);
    }
    // Accepted even when nothing was put in, as when the memo is busy.
    e->accept();
}

std::optional<QVariant> TMemoKeys::Query(Qt::InputMethodQuery query) const
{
    const TextModel& model = memo_.Model();
    const CaretMoves::Caret caret = editor_.Caret();
    // The text around the caret an input method sees: its row, or as much
    // of a long row as a displayed line holds, the caret in the middle.
    const TextModel::Row row = model.RowAt(view_.CaretRow());
    // The inner min keeps the subtraction from going below zero. Were LineLimit 100, in a row from
    // 0 to 1000 a caret at 400 would give 350 to 450, one at 20 would give 0 to 100, and one at
    // 980 would give 930 to 1000.
    const std::size_t from = std::max(row.start, caret.pos - std::min(caret.pos, DisplayLineSource::LineLimit / 2));
    const std::size_t to = std::min(row.end, from + DisplayLineSource::LineLimit);
    switch (query) {
    case Qt::ImEnabled: return !memo_.Busy();
    case Qt::ImCursorRectangle: return view_.CaretRect();
    case Qt::ImFont: return memo_.font();
    // Counted from `from`, because the surrounding text handed out below starts there.
    case Qt::ImCursorPosition: return static_cast<int>(caret.pos - from);
    // An anchor outside that stretch is reported at its nearer edge: for 350 to 450, an anchor at
    // 10 gives 0 and one at 900 gives 100.
    case Qt::ImAnchorPosition: return static_cast<int>(std::clamp(editor_.Anchor(), from, to) - from);
    case Qt::ImSurroundingText: return Latin1Text(model.Copy(from, to - from));
    case Qt::ImCurrentSelection:
        // A selection longer than that is not made into text for it.
        return editor_.SelectionEnd() - editor_.SelectionStart() <= DisplayLineSource::LineLimit
            ? editor_.SelectedText()
            : QString();
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    default: return std::nullopt;
    }
}

} // namespace bytrow
