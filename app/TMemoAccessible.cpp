/*
 * Answers an assistive technology's questions about a memo by turning them into Scintilla
 * messages, and carries its edits back the same way. Qt reaches the class through the factory that
 * Install registers, then asks interface_cast for the text and editing interfaces. No text or
 * caret position is cached here: answers come from the editor at the time of the call. Offsets are
 * byte positions, which holds because text is converted as Latin-1, one byte to one character, in
 * both directions. The three text-by-unit queries share one path: Position resolves the offset,
 * Boundaries finds the unit and Range reports it.
 */
#include "app/TMemoAccessible.h"

#include <algorithm>

#include <QString>

#include "app/TMemo.h"

namespace bytrow {

namespace {

// Returning null leaves the object to other factories. A created interface passes to Qt, which
// owns and deletes it.
QAccessibleInterface* MemoFactory(const QString& className, QObject* object)
{
    // Asked for the most derived class first, so a memo gets this interface
    // before the editor's own is considered.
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
    // The initializer of a function-local static runs once, so repeated calls to Install register
    // the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(MemoFactory);
        return true;
    }();
    (void)installed;
}

TMemo* TMemoAccessible::Memo() const
{
    // The cast needs no check because the constructor accepts nothing but a TMemo.
    return static_cast<TMemo*>(widget());
}

// Carries messages with numeric arguments; insertText and replaceText call the editor directly
// because they pass a pointer to bytes.
long TMemoAccessible::Send(unsigned int message, unsigned long wParam, long lParam) const
{
    return Memo()->SendScintilla(message, wParam, lParam);
}

// The caller gets an untyped pointer and casts it back to the interface it asked for. With several
// base classes each one sits at its own address, so the cast to the exact base must happen here,
// before the type is lost.
void* TMemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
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
    return state;
}

void TMemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // The memo reports at most one selection, with index 0; for another index, or with nothing
    // selected, both offsets stay 0.
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = static_cast<int>(Send(QsciScintillaBase::SCI_GETSELECTIONSTART));
    *endOffset = static_cast<int>(Send(QsciScintillaBase::SCI_GETSELECTIONEND));
}

int TMemoAccessible::selectionCount() const
{
    return Send(QsciScintillaBase::SCI_GETSELECTIONSTART) != Send(QsciScintillaBase::SCI_GETSELECTIONEND) ? 1 : 0;
}

void TMemoAccessible::addSelection(int startOffset, int endOffset)
{
    // Replaces the current selection instead of adding a second one.
    setSelection(0, startOffset, endOffset);
}

void TMemoAccessible::removeSelection(int selectionIndex)
{
    // Collapses the selection at the caret; the text stays as it is.
    if (selectionIndex == 0)
        Send(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(cursorPosition()));
}

void TMemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The start becomes the anchor and the end becomes the caret.
    if (selectionIndex == 0)
        Send(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(startOffset), endOffset);
}

int TMemoAccessible::cursorPosition() const
{
    return static_cast<int>(Send(QsciScintillaBase::SCI_GETCURRENTPOS));
}

void TMemoAccessible::setCursorPosition(int position)
{
    // The clamp comes before the cast, as a negative value would turn into a huge unsigned one.
    // Moving the caret this way also drops the selection and scrolls the caret into view.
    Send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(std::max(position, 0)));
}

QString TMemoAccessible::text(int startOffset, int endOffset) const
{
    const long length = characterCount();
    const long start = std::clamp<long>(startOffset, 0, length);
    // A negative end means the end of the text, and an end before the start gives an empty range.
    // In a text of 10 bytes, (8, 20) reads [8, 10) and (6, 2) reads nothing.
    const long end = std::clamp<long>(endOffset < 0 ? length : endOffset, start, length);
    if (end == start)
        return QString();
    // Only the range asked for is read, where the editor keeps it.
    const auto* bytes = reinterpret_cast<const char*>(
        Send(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    // The bytes are copied into the string at once, since the editor's pointer holds only until
    // the text changes.
    return bytes != nullptr ? QString::fromLatin1(bytes, end - start) : QString();
}

// Expects a position from 0 to the text's length. The outputs may be written even when the result
// is false, so callers must set their own values before using them.
bool TMemoAccessible::Boundaries(long position, QAccessible::TextBoundaryType type, long* start, long* end) const
{
    const long length = characterCount();
    switch (type) {
    case QAccessible::CharBoundary:
        if (position >= length)
            return false;
        *start = position;
        *end = position + 1;
        return true;
    case QAccessible::WordBoundary:
        *start = Send(QsciScintillaBase::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(position), 1);
        *end = Send(QsciScintillaBase::SCI_WORDENDPOSITION, static_cast<unsigned long>(position), 1);
        // Equal ends mean that no word touches the position, for example between two spaces.
        return *start != *end;
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary: {
        // A memo's line is its sentence and its paragraph.
        const long line = Send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
        *start = Send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        *end = Send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
        // A negative answer means there is no such following line, so the unit runs to the end of
        // the text. The range includes the line break: in "ab", CR LF, "cd", position 1 gives [0,
        // 4) and position 5 gives [4, 6).
        if (*end < 0)
            *end = length;
        return *start != *end;
    }
    case QAccessible::NoBoundary:
        *start = 0;
        *end = length;
        return true;
    }
    return false;
}

// Offsets other than -1 pass through unchecked, so each caller tests the range itself.
long TMemoAccessible::Position(int offset, long length, int* startOffset, int* endOffset)
{
    // -1 stands for the end of the text.
    *startOffset = *endOffset = -1;
    return offset == -1 ? length : offset;
}

QString TMemoAccessible::Range(long start, long end, int* startOffset, int* endOffset) const
{
    *startOffset = static_cast<int>(start);
    *endOffset = static_cast<int>(end);
    return text(static_cast<int>(start), static_cast<int>(end));
}

QString TMemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
    int* endOffset) const
{
    const long length = characterCount();
    const long position = Position(offset, length, startOffset, endOffset);
    long start = 0;
    long end = 0;
    if (position < 0 || position > length || !Boundaries(position, boundaryType, &start, &end))
        return QString();
    return Range(start, end, startOffset, endOffset);
}

QString TMemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
    int* endOffset) const
{
    const long length = characterCount();
    const long position = Position(offset, length, startOffset, endOffset);
    long start = 0;
    long end = 0;
    if (position <= 0 || position > length)
        return QString();
    // First finds the unit at the position, then the one holding the character just before it.
    // After "ab" and CR LF, position 4 is on an empty last line with no unit, so start stays 4 and
    // the lookup at 3 gives [0, 4).
    if (!Boundaries(position, boundaryType, &start, &end))
        start = position;
    if (start <= 0 || !Boundaries(start - 1, boundaryType, &start, &end))
        return QString();
    return Range(start, end, startOffset, endOffset);
}

QString TMemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
    int* endOffset) const
{
    const long length = characterCount();
    const long position = Position(offset, length, startOffset, endOffset);
    long start = 0;
    long end = 0;
    if (position < 0 || position >= length)
        return QString();
    // Where the position has no unit of its own, the search goes on from the next character. With
    // lines "ab" CR LF "cd", offset 0 gives [0, 4) first, and the lookup at 4 then returns [4, 6).
    if (!Boundaries(position, boundaryType, &start, &end))
        end = position + 1;
    if (end >= length || !Boundaries(end, boundaryType, &start, &end))
        return QString();
    return Range(start, end, startOffset, endOffset);
}

int TMemoAccessible::characterCount() const
{
    return static_cast<int>(Send(QsciScintillaBase::SCI_GETLENGTH));
}

QRect TMemoAccessible::characterRect(int offset) const
{
    const auto position = static_cast<long>(std::clamp(offset, 0, characterCount()));
    const long x = Send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position);
    const long y = Send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position);
    const long next = Send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position + 1);
    const long height = Send(QsciScintillaBase::SCI_TEXTHEIGHT,
        static_cast<unsigned long>(
            Send(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position))));
    // The width is the distance to the next position. When that position is on another line the
    // difference can be negative, so the width is kept at 1 or more: 40 to 48 gives 8, 40 to 0
    // gives 1.
    QRect rect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::max(1L, next - x)),
        static_cast<int>(height));
    // The editor answers in viewport coordinates, while accessibility clients expect screen
    // coordinates.
    rect.moveTo(Memo()->viewport()->mapToGlobal(rect.topLeft()));
    return rect;
}

int TMemoAccessible::offsetAtPoint(const QPoint& point) const
{
    // The reverse conversion, from screen to viewport. The editor answers -1 when no character is
    // close to the point.
    const QPoint inside = Memo()->viewport()->mapFromGlobal(point);
    return static_cast<int>(
        Send(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(inside.x()), inside.y()));
}

void TMemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The message takes the secondary position first and the primary one second; the start is
    // primary, so it stays visible when the whole range doesn't fit.
    Send(QsciScintillaBase::SCI_SCROLLRANGE, static_cast<unsigned long>(endIndex), startIndex);
}

QString TMemoAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One font and one colour for the whole text.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

void TMemoAccessible::deleteText(int startOffset, int endOffset)
{
    const int start = std::clamp(startOffset, 0, characterCount());
    const int end = std::clamp(endOffset, start, characterCount());
    // The message takes a length, not an end: deleting from 2 to 5 sends 3.
    Send(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(start), end - start);
}

void TMemoAccessible::insertText(int offset, const QString& text)
{
    // Latin-1 keeps one byte per character, so offsets still match after the insertion; characters
    // outside it can't be kept. A negative offset inserts at the start, whereas the editor would
    // take -1 as the caret.
    const QByteArray bytes = text.toLatin1();
    Memo()->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(std::max(offset, 0)),
        bytes.constData());
}

void TMemoAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    // The target must be set before it is replaced. Taking the larger offset as its end turns a
    // reversed range into a plain insertion: (4, 2) gives the empty target [4, 4).
    Send(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(std::max(startOffset, 0)),
        std::max(startOffset, endOffset));
    Memo()->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()),
        bytes.constData());
}

} // namespace bytrow
