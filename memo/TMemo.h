#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QPoint>
#include <QTimer>

#include "conversions/LineList.h"
#include "conversions/Step.h"
#include "textmodel/CaretMoves.h"
#include "textmodel/TextListener.h"
#include "textmodel/TextModel.h"

class QContextMenuEvent;
class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QWheelEvent;

namespace bytrow {

class TMemoFont;

// A plain multi-line memo over a text model of its own: 8-bit text held byte
// for byte (any byte 0x00 to 0xFF), shown one byte a place (see TMemoFont),
// edited with the keys, the mouse and the clipboard as a text box on this
// desktop is. Enter puts CR LF; a lone CR and a lone LF end a line too. Tab
// moves the focus.
//
// The memo that wraps shows a line too wide for it in several rows, breaking
// after blanks (see RowLayout); the other scrolls sideways. Besides the whole
// text it gives its lines as it displays them (a wrapped line counts once
// per row), which is what the commands read.
class TMemo : public QAbstractScrollArea, private TextListener {
    Q_OBJECT

public:
    enum class Wrapping { Words, None };

    TMemo(Wrapping wrapping, QWidget* parent);
    ~TMemo() override;

    Wrapping Wraps() const { return wrapping_; }
    TextModel& Model() { return model_; }
    const TextModel& Model() const { return model_; }
    const TMemoFont& DrawnFont() const { return *font_; }

    // Text --------------------------------------------------------------------

    std::string Text() const { return model_.Text(); }
    // Replaces the whole text: one step to undo, which brings back the text it
    // replaced. A big text's lines are counted a piece at a time with `step`
    // between; when the step throws, nothing has changed.
    void SetText(std::string text, const Step& step = {});

    // Lines as the memo displays them ----------------------------------------

    // The number of displayed lines (rows, less an empty last line). Lines
    // not laid out yet are laid out first, with `step` between slices.
    std::size_t LineCount(const Step& step = {});
    // Displayed line j, cut to its first 4,096 bytes; empty past the end. The
    // view is good until the next read or edit.
    std::string_view Line(std::size_t j, const Step& step = {});
    LineList Lines();
    void ReadLines(std::size_t first, std::size_t count, LineList& lines, const Step& step = {});

    // Appends each line (see TextModel::AppendLines) as one undo step.
    void AppendLines(const LineList& lines);
    // The same in batches: BeginAppend, AppendBatch for each batch, then
    // EndAppend, or CancelAppend to take it all back without a trace. A
    // screen reader hears of the rows once, at the end.
    void BeginAppend();
    void AppendBatch(const LineList& lines);
    void EndAppend();
    void CancelAppend();
    // Room for `bytes` more bytes, made with `step` between the pieces.
    void MakeRoom(std::size_t bytes, const Step& step = {});

    // Selects displayed line j and scrolls it into view.
    void SelectLine(std::size_t j);

    // Caret and selection, as byte places ------------------------------------

    std::size_t Caret() const { return caret_.pos; }
    std::size_t Anchor() const { return anchor_; }
    std::size_t SelectionStart() const { return std::min(anchor_, caret_.pos); }
    std::size_t SelectionEnd() const { return std::max(anchor_, caret_.pos); }
    void SetSelection(std::size_t anchor, std::size_t caret);
    void SetCaret(std::size_t pos) { SetSelection(pos, pos); }
    bool hasSelectedText() const { return anchor_ != caret_.pos; }
    QString selectedText() const;
    // Replaces the selection with `bytes`, as typing or a paste does.
    void ReplaceSelection(std::string_view bytes);
    // Replaces `length` bytes at `pos` with `bytes`: one undo step.
    void Replace(std::size_t pos, std::size_t length, std::string_view bytes);

    // While busy, a command changes the memo: nothing else may.
    void SetBusy(bool busy) { busy_ = busy; }
    bool Busy() const { return busy_; }

    // While it lives, a command works on the memo and nothing else edits it.
    class Hold {
    public:
        explicit Hold(TMemo& memo) : memo_(memo), was_(memo.Busy()) { memo_.SetBusy(true); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { memo_.SetBusy(was_); }

    private:
        TMemo& memo_;
        bool was_;
    };

    // The first row shown, and how many rows the memo shows whole.
    std::size_t firstVisibleLine() const;
    std::size_t LinesOnScreen() const;
    // Where the byte at `pos` stands, in the viewport's coordinates.
    QRect CharacterRect(std::size_t pos) const;
    // The byte place nearest to a point of the viewport.
    std::size_t PositionAt(const QPoint& point) const;
    // Scrolls so that [from, to) shows, as far as it fits.
    void ScrollToShow(std::size_t from, std::size_t to);

public slots:
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void DeleteSelection();

public:
    bool isUndoAvailable() const { return model_.CanUndo(); }

signals:
    // The text changed; and the number of its rows did too.
    void textChanged();
    void linesChanged();

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void TextChanged(const TextChange& change) override;

    // Edits made through the memo, each followed by what an edit changes:
    // the caret, the scroll bars, the view, the notices.
    void Edit(std::size_t pos, std::size_t length, std::string_view bytes, EditKind kind);
    void AfterEdit();
    // Puts the caret where Undo or Redo made its last change, if it made one.
    void PlaceCaretAfter(std::optional<std::size_t> change);
    void ApplyFont();
    void Relayout();
    void LayOutWhileIdle();
    void UpdateScrollBars();
    // Lays out the rows from the top of the memo, or from `pos`, to a page
    // past the bottom: what is shown and what keys move over.
    void LayOutShown(std::size_t pos) const;
    void MoveCaret(CaretMoves::Caret caret, bool select, bool keepX = false);
    void EnsureCaretVisible();
    void SetTopRow(std::size_t row);
    std::size_t TopRow() const;
    std::int64_t WrapWidth() const;
    std::size_t PlaceAt(const QPoint& point, bool* atRowEnd) const;
    // The caret as it is drawn, in the viewport.
    QRect CaretRect() const;
    void ShowCaret(bool on);
    bool HandleKey(QKeyEvent* e);
    bool MoveByKey(QKeyEvent* e);
    void SetXSelection();
    void OfferXSelection();
    std::string FromClipboardText(const QString& text) const;
    // The word (a double click) or line (a triple click) at `pos`, and
    // selecting it as the unit a drag goes by.
    std::pair<std::size_t, std::size_t> UnitAt(std::size_t pos) const;
    void SelectUnit(std::size_t pos);
    void NoticeCaret();
    void SendNotices();

    const Wrapping wrapping_;
    TextModel model_;
    std::unique_ptr<TMemoFont> font_;

    CaretMoves::Caret caret_;
    std::size_t anchor_ = 0;
    // Where a move up or down keeps to, in 64ths of a pixel; -1 for none.
    std::int64_t stickyX_ = -1;

    // The first row shown, as the place it starts at, so that edits above
    // and the layout going on keep it where it is.
    std::size_t topPos_ = 0;
    int xOffset_ = 0;
    std::int64_t widest_ = 0;
    bool syncingBars_ = false;

    bool busy_ = false;
    bool shown_ = false;
    QTimer xSelection_;
    bool caretShown_ = true;
    QTimer blink_;
    QTimer layout_;
    QTimer autoScroll_;
    QPoint dragPoint_;
    bool dragging_ = false;
    // Clicks in a row: 2 selects a word, 3 a line.
    int clicks_ = 0;
    QElapsedTimer lastClick_;
    QPoint lastClickPoint_;
    std::pair<std::size_t, std::size_t> clickUnit_{0, 0};

    // What happened since the last notices went out.
    std::size_t rowsBefore_ = 0;
    bool changed_ = false;
    int appending_ = 0;
    std::size_t appendStart_ = 0;
    // Changes waiting to be told to a screen reader: what was removed (a
    // copy, or for a whole text replaced the text as the undo history keeps
    // it), and how many bytes came in, read from the text as it goes out.
    struct Notice {
        std::size_t pos = 0;
        std::string removed;
        TextBuffer::Pieces replaced;
        std::size_t inserted = 0;
    };
    std::vector<Notice> notices_;
    // Set while this memo's notices go out, with events handled between.
    bool sendingNotices_ = false;
    std::size_t noticedCaret_ = ~std::size_t{0};
    std::pair<std::size_t, std::size_t> noticedSelection_{~std::size_t{0}, ~std::size_t{0}};
};

} // namespace bytrow
