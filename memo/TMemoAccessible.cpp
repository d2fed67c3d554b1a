/*
 * Answers what an assistive program asks about a memo and carries out its edits, turning int
 * offsets into byte places of the model. Offsets that matter go through Place, which keeps them
 * within the text. Questions about a character, word, row or line find their range with Unit, then
 * report and read it with Range. Deleting and inserting both end in replaceText, and reading or
 * replacing text runs inside the memo's Guarded.
 */
#include "memo/TMemoAccessible.h"

#include <algorithm>
#include <string>

#include <QString>

#include "memo/Latin1.h"
#include "memo/TMemo.h"
#include "textmodel/CaretMoves.h"

namespace bytrow {

namespace {

// Qt calls this with the name of the object's class and then of its base classes, so a class
// derived from TMemo is matched too when its turn comes. A null answer lets Qt go on to other
// factories.
QAccessibleInterface* MemoFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(TMemo::staticMetaObject.className()))
        return nullptr;
    auto* memo = qobject_cast<TMemo*>(object);
    return memo != nullptr ? new TMemoAccessible(memo) : nullptr;
}

} // namespace

TMemoAccessible::TMemoAccessible(TMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText)
{
}

void TMemoAccessible::Install()
{
    QAccessible::installFactory(MemoFactory);
}

TMemo* TMemoAccessible::Memo() const
{
    // The constructor takes nothing but a TMemo, which is what makes the unchecked cast hold.
    return static_cast<TMemo*>(widget());
}

std::size_t TMemoAccessible::Place(int offset) const
{
    // -1 stands for the end of the text.
    const std::size_t size = Memo()->Model().Size();
    // In a text of 10 bytes, 4 stays 4, while 25 and -1 both give 10. Callers for which a negative
    // offset means the beginning raise it to 0 first.
    return offset < 0 ? size : std::min(static_cast<std::size_t>(offset), size);
}

void* TMemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Qt casts the returned void* straight to the interface asked for, so the pointer must already
    // be that of the right base. Returning plain `this` would hand over the address of another
    // base.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TMemoAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.editable = true;
    state.selectableText = true;
    // Not a lasting property: it is worked out at each call and holds just while the memo is busy.
    state.readOnly = Memo()->Busy();
    return state;
}

void TMemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // There is at most one selection, with index 0. Any other index, or no selection, leaves both
    // offsets 0.
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = static_cast<int>(Memo()->SelectionStart());
    *endOffset = static_cast<int>(Memo()->SelectionEnd());
}

int TMemoAccessible::selectionCount() const
{
    return Memo()->HasSelectedText() ? 1 : 0;
}

void TMemoAccessible::addSelection(int startOffset, int endOffset)
{
    // A memo holds one selection, so an added one takes the place of the one before.
    setSelection(0, startOffset, endOffset);
}

void TMemoAccessible::removeSelection(int selectionIndex)
{
    // Setting the caret to its own place lets go of the selection without touching the text.
    if (selectionIndex == 0)
        Memo()->SetCaret(Memo()->Caret());
}

void TMemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // Offsets 0 and -1 select the whole text, as Place reads -1 as the end.
    if (selectionIndex == 0)
        Memo()->SetSelection(Place(startOffset), Place(endOffset));
}

int TMemoAccessible::cursorPosition() const
{
    return static_cast<int>(Memo()->Caret());
}

void TMemoAccessible::setCursorPosition(int position)
{
    // Raised to 0 first, because Place would take a negative position for the end of the text.
    Memo()->SetCaret(Place(std::max(position, 0)));
}

QString TMemoAccessible::text(int startOffset, int endOffset) const
{
    const std::size_t start = Place(std::max(startOffset, 0));
    // A reversed range becomes empty: 5 and 3 give [5, 5). Without this, end - start would wrap
    // round to a huge unsigned length.
    const std::size_t end = std::max(start, Place(endOffset));
    // Only the range asked for is read; without the memory for it, nothing.
    QString text;
    Memo()->Guarded([&] { text = Latin1Text(Memo()->Model().Copy(start, end - start)); });
    return text;
}

std::pair<std::size_t, std::size_t> TMemoAccessible::Unit(std::size_t pos, QAccessible::TextBoundaryType type) const
{
    const TextModel& model = Memo()->Model();
    const std::size_t size = model.Size();
    switch (type) {
    case QAccessible::CharBoundary:
        // No character starts at the end of the text, so the range is empty there and the callers
        // answer with no text.
        return pos < size ? std::pair{pos, CaretMoves::NextCharacter(model, pos)} : std::pair{pos, pos};
    case QAccessible::WordBoundary: return CaretMoves::WordAt(model, pos);
    case QAccessible::LineBoundary: return RowAt(pos);
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
        // A line of the text is its sentence and its paragraph.
        return CaretMoves::LineAt(model, pos);
    case QAccessible::NoBoundary: return {0, size};
    }
    return {pos, pos};
}

std::pair<std::size_t, std::size_t> TMemoAccessible::RowAt(std::size_t pos) const
{
    // The row as the memo shows it, and as the commands read it as a line,
    // with its line break where it ends a line of the text; a place where a
    // wrapped line goes on is in the row that starts there.
    TextModel& model = Memo()->Model();
    // Rows are laid out as far as `pos` before the model is asked which row holds it. This is why
    // the model is taken here as non-const.
    model.LayOutThrough(pos);
    const TextModel::Row row = model.RowAt(model.RowOf(pos));
    // A row [10, 15) that ends its line with a two-byte break gives [10, 17). The same row in the
    // middle of a wrapped line gives [10, 15), so neighbouring rows meet without a gap.
    const std::size_t end = row.lastPiece ? row.end + model.Buffer().LineBreakLength(row.end) : row.end;
    return {row.start, end};
}

// Called only with a range that holds something; for an empty one the callers leave both offsets
// at -1.
QString TMemoAccessible::Range(std::pair<std::size_t, std::size_t> range, int* startOffset, int* endOffset) const
{
    *startOffset = static_cast<int>(range.first);
    *endOffset = static_cast<int>(range.second);
    return text(*startOffset, *endOffset);
}

QString TMemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
    int* endOffset) const
{
    *startOffset = *endOffset = -1;
    const auto unit = Unit(Place(offset), boundaryType);
    return unit.first == unit.second ? QString() : Range(unit, startOffset, endOffset);
}

QString TMemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
    int* endOffset) const
{
    *startOffset = *endOffset = -1;
    const std::size_t pos = Place(offset);
    // The unit at the offset; at the end, a line is the last row, and a
    // character or a word the one that ends there.
    const bool inUnit = pos < Memo()->Model().Size() || boundaryType == QAccessible::LineBoundary;
    const std::size_t start = inUnit ? Unit(pos, boundaryType).first : pos;
    if (start == 0)
        return QString();
    // Stepping one character back from the start of a unit lands in the one before it. With rows
    // [0, 10) and [10, 17), offset 12 finds the start 10, steps back into the first row and
    // answers [0, 10).
    const auto unit = Unit(CaretMoves::PreviousCharacter(Memo()->Model(), start), boundaryType);
    return unit.first == unit.second ? QString() : Range(unit, startOffset, endOffset);
}

QString TMemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
    int* endOffset) const
{
    *startOffset = *endOffset = -1;
    const std::size_t size = Memo()->Model().Size();
    const std::size_t pos = Place(offset);
    if (pos >= size)
        return QString();
    // At least one byte on, so that an empty unit at `pos` cannot lead to the same place again.
    const std::size_t end = std::max(Unit(pos, boundaryType).second, pos + 1);
    if (end >= size)
        return QString();
    const auto unit = Unit(end, boundaryType);
    return unit.first == unit.second ? QString() : Range(unit, startOffset, endOffset);
}

int TMemoAccessible::characterCount() const
{
    return static_cast<int>(Memo()->Model().Size());
}

QRect TMemoAccessible::characterRect(int offset) const
{
    QRect rect = Memo()->CharacterRect(Place(std::max(offset, 0)));
    // The memo gives the rectangle in its viewport's coordinates, while Qt's accessibility wants
    // the screen's. Only the corner moves; the size stays.
    rect.moveTo(Memo()->viewport()->mapToGlobal(rect.topLeft()));
    return rect;
}

int TMemoAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint inside = Memo()->viewport()->mapFromGlobal(point);
    // A point outside the viewport has no offset, even if it lies on another part of the memo such
    // as a scroll bar.
    if (!Memo()->viewport()->rect().contains(inside))
        return -1;
    return static_cast<int>(Memo()->PositionAt(inside));
}

void TMemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // A negative start means the beginning, a negative end the end of the text.
    Memo()->ScrollToShow(Place(std::max(startIndex, 0)), Place(endIndex));
}

QString TMemoAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One font and one colour for the whole text.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    // No attributes, with a range that covers the whole text, tells the caller that there is no
    // change to look for further on.
    return QString();
}

void TMemoAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void TMemoAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void TMemoAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    // Refused while a command changes the memo.
    const std::size_t start = Place(std::max(startOffset, 0));
    // A reversed range removes nothing, and the text goes in at `start`.
    const std::size_t end = std::max(start, Place(endOffset));
    Memo()->Guarded([&] { Memo()->Replace(start, end - start, Latin1Bytes(text)); });
}

} // namespace bytrow
