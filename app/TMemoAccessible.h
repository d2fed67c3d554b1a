#pragma once

#include <QAccessibleWidget>

class QString;

namespace bytrow {

class TMemo;

// What an assistive technology such as a screen reader sees of a memo: its
// text, caret and selection, and the means to edit it. The memo's text is
// 8-bit, one character a byte, so a character's offset is its byte's place:
// every question is answered without counting through the text before it,
// however big the text is.
class TMemoAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit TMemoAccessible(TMemo* memo);

    // Makes this the interface of every memo (installed once).
    static void Install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // Text
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
        int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
        int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
        int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Editable text
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    // Keep the plain QAccessibleWidget::text(QAccessible::Text) visible too.
    using QAccessibleWidget::text;

private:
    TMemo* Memo() const;
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    // The unit of text around `position`, as [start, end); false when there
    // is none of that kind.
    bool Boundaries(long position, QAccessible::TextBoundaryType type, long* start, long* end) const;
    // The place `offset` stands for in a text of `length` characters, with
    // the offsets of the range to give back set to none.
    static long Position(int offset, long length, int* startOffset, int* endOffset);
    QString Range(long start, long end, int* startOffset, int* endOffset) const;
};

} // namespace bytrow
