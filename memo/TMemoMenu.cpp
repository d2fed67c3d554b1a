/*
 * Builds the context menu afresh each time from the memo's current state, and connects each entry
 * to a slot of the memo.
 */
#include "memo/TMemoMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>

#include "memo/TMemo.h"

namespace bytrow {

void TMemoMenu::Exec(TMemo& memo, const QPoint& globalPos)
{
    // Can live on the stack because exec returns only once the menu has closed.
    QMenu menu(&memo);
    const auto add = [&](const QString& text, const QKeySequence& keys, bool enabled, auto slot) {
        QAction* action = menu.addAction(text, &memo, slot);
        action->setShortcut(keys);
        // Decided as the menu is built: a busy memo gets every entry greyed, and a later change
        // does not update an open menu.
        action->setEnabled(enabled && !memo.Busy());
    };
    add(QStringLiteral("&Undo"), QKeySequence::Undo, memo.CanUndo(), &TMemo::Undo);
    add(QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), memo.CanRedo(), &TMemo::Redo);
    menu.addSeparator();
    add(QStringLiteral("Cu&t"), QKeySequence::Cut, memo.HasSelectedText(), &TMemo::Cut);
    add(QStringLiteral("&Copy"), QKeySequence::Copy, memo.HasSelectedText(), &TMemo::Copy);
    // Whether the clipboard holds text, without reading it.
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    // mimeData may return null, so the pointer is tested before hasText is called.
    add(QStringLiteral("&Paste"), QKeySequence::Paste, clipboard != nullptr && clipboard->hasText(), &TMemo::Paste);
    add(QStringLiteral("Delete"), QKeySequence::Delete, memo.HasSelectedText(), &TMemo::DeleteSelection);
    menu.addSeparator();
    add(QStringLiteral("Select &All"), QKeySequence::SelectAll, memo.Model().Size() > 0, &TMemo::SelectAll);
    menu.exec(globalPos);
}

} // namespace bytrow
