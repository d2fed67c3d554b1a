#pragma once

#include <cstddef>
#include <utility>

#include <QAccessibleWidget>

class QString;

namespace bytrow {

class TMemo;

// What an assistive technology such as a screen reader sees of a memo: its
// text, caret and selection, the place of each character, and the means to
// edit it. The memo's text is 8-bit, one character a byte, so a character's
// offset is its byte's place: every question is answered from the memo's
// model without counting through the text before it, however big it is.
class TMemoAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit TMemoAccessible(TMemo* memo);

    // Makes this the interface of every memo; once, as the program starts.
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
    // The unit of text around `pos`, as [first, second); empty when there is
    // none of that kind.
    std::pair<std::size_t, std::size_t> Unit(std::size_t pos, QAccessible::TextBoundaryType type) const;
    // The row that holds `pos`, with its line break where it ends its line.
    std::pair<std::size_t, std::size_t> RowAt(std::size_t pos) const;
    QString Range(std::pair<std::size_t, std::size_t> range, int* startOffset, int* endOffset) const;
    std::size_t Place(int offset) const;
};

} // namespace bytrow
