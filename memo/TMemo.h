#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <QAbstractScrollArea>
#include <QTimer>

#include "conversions/LineList.h"
#include "conversions/Step.h"
#include "memo/TMemoView.h"
#include "textmodel/CaretMoves.h"
#include "textmodel/TextListener.h"
#include "textmodel/TextModel.h"

class QContextMenuEvent;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QWheelEvent;

namespace bytrow {

class TMemoEditor;
class TMemoFont;
class TMemoNotices;
class TMemoPainter;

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
//
// The memo itself is the scroll area and the view (TMemoView): which rows
// show and how far it is scrolled sideways, the scroll bars, the rows laid
// out while idle, the caret's blink and the repaints. It hands every key,
// input method, mouse and drag event to its control (TMemoEditor), which
// owns the caret, the selection and the edits and has its parts for the
// keys, the mouse and drag and drop; the paint is TMemoPainter's, and what
// a screen reader is told TMemoNotices'. The parts see the memo through its
// public functions and TMemoView, none as a friend.
class TMemo : public QAbstractScrollArea, private TMemoView {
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
    // The same with the text's lines already indexed as it was written (see
    // IndexedText): nothing reads the text again.
    void SetText(std::string text, LineIndex index);

    // Lines as the memo displays them: read through DisplayLineSource over
    // Model().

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

    std::size_t Caret() const;
    std::size_t Anchor() const;
    std::size_t SelectionStart() const;
    std::size_t SelectionEnd() const;
    void SetSelection(std::size_t anchor, std::size_t caret);
    void SetCaret(std::size_t pos) { SetSelection(pos, pos); }
    bool HasSelectedText() const { return SelectionStart() != SelectionEnd(); }
    QString SelectedText() const;
    // Replaces the selection with `bytes`, as typing or a paste does.
    void ReplaceSelection(std::string_view bytes);
    // Replaces `length` bytes at `pos` with `bytes`: one undo step.
    void Replace(std::size_t pos, std::size_t length, std::string_view bytes);

    // The clock a pause in typing is told by, in milliseconds from any
    // start: typing after a pause of TypingPauseMs starts an undo step of
    // its own. The system's steady clock, unless a test sets its own.
    using Clock = std::function<std::int64_t()>;
    static constexpr std::int64_t TypingPauseMs = 1000;
    void SetClock(Clock clock);
    std::int64_t Now() const { return clock_(); }

    bool CanUndo() const { return model_.CanUndo(); }
    bool CanRedo() const { return model_.CanRedo(); }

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

    // The view ---------------------------------------------------------------

    // The first row shown, and how many rows the memo shows whole.
    std::size_t FirstVisibleLine() const;
    std::size_t LinesOnScreen() const;
    // How far the memo is scrolled sideways, in pixels.
    int HorizontalOffset() const { return xOffset_; }
    // Where the byte at `pos` stands, in the viewport's coordinates.
    QRect CharacterRect(std::size_t pos) const;
    // The byte place nearest to a point of the viewport.
    std::size_t PositionAt(const QPoint& point) const;
    // Scrolls so that [from, to) shows, as far as it fits; sideways, a place
    // out of sight comes to the middle.
    void ScrollToShow(std::size_t from, std::size_t to);

    // Runs `work`, which a person or a screen reader asked for; when it finds
    // no memory, it is left undone (the memo's model keeps the text as it
    // was), the memo shows itself as it stands and tells OutOfMemory.
    template <class Work>
    void Guarded(Work&& work)
    {
        try {
            work();
        } catch (const std::bad_alloc&) {
            FailedForMemory();
        }
    }

public slots:
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    void DeleteSelection();

signals:
    // The text changed; and the number of its rows did too.
    void TextChanged();
    void LinesChanged();
    // Something a person or a screen reader asked of the memo found no memory
    // and was left undone: the window says so.
    void OutOfMemory();

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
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

public:
    // What the memo did since ResetCounts, for the tests of what a key
    // costs: the times it laid out the rows it shows, looked up the caret's
    // row, and painted, and the rows of the viewport those paints covered.
    struct Counts {
        int layouts = 0;
        int caretLookups = 0;
        int paints = 0;
        int paintedRows = 0;
    };
    const Counts& Counted() const { return counts_; }
    void ResetCounts() { counts_ = {}; }

private:
    // Hears the model's changes for the memo.
    class ModelListener : public TextListener {
    public:
        explicit ModelListener(TMemo& memo) : memo_(memo) {}
        void TextChanged(const TextChange& change) override { memo_.Follow(change); }

    private:
        TMemo& memo_;
    };

    // A change of the model, followed by every part that keeps places.
    void Follow(const TextChange& change);
    // What a change made through the memo changes besides: the scroll bars,
    // the rows that changed repainted, the caret's blink, the signals, the
    // notices.
    void AfterEdit();
    // The rows of the viewport that changed since the last AfterEdit: all
    // of them when the view moved or a change reaches past its row.
    void RepaintChanged();
    void RepaintRows(std::size_t first, std::size_t last);
    void FailedForMemory();

    // The view, as the editor and the parts see it (TMemoView).
    void LayOutShown(std::size_t pos, bool ahead = false) const override;
    void LayOutShown(std::size_t pos, const Step& step) override;
    std::size_t TopRow() const override;
    void SetTopRow(std::size_t row) override;
    void SetHorizontalOffset(int x) override;
    CaretMoves::Caret PlaceAt(const QPoint& point) const override;
    std::size_t CaretRow() const override;
    QRect CaretRect() const override;
    bool CaretBlinkShown() const override { return caretShown_; }
    void Settle(bool showCaret) override;
    bool StopIdleLayout() override;
    void ResumeIdleLayout() override;

    void ApplyFont();
    void Relayout();
    void LayOutWhileIdle();
    // How far the rows are to be laid out to show `pos`: from the top of
    // the memo, or from `pos`, to `pages` pages past the bottom.
    std::size_t ShownThrough(std::size_t pos, std::size_t pages = 2) const;
    // Whether the rows through `through` are laid out and this memo made
    // sure of them since the last change.
    bool LaidOutThrough(std::size_t through) const;
    void UpdateScrollBars();
    std::int64_t WrapWidth() const;
    // How wide the text is, in pixels: its widest row, the margins and the
    // caret after the row's end.
    int ContentWidth() const;
    void EnsureCaretVisible();
    // Scrolls so that rows first to last show, and sideways the place
    // `from`.
    void ShowRows(std::size_t first, std::size_t last, std::size_t from);
    void ShowCaret(bool on);

    const Wrapping wrapping_;
    Clock clock_;
    TextModel model_;
    ModelListener listener_;
    std::unique_ptr<TMemoFont> font_;
    std::unique_ptr<TMemoEditor> editor_;
    std::unique_ptr<TMemoPainter> painter_;
    std::unique_ptr<TMemoNotices> notices_;

    // The first row shown, as the place it starts at, so that edits above
    // and the layout going on keep it where it is.
    std::size_t topPos_ = 0;
    int xOffset_ = 0;
    bool syncingBars_ = false;

    bool busy_ = false;
    bool shown_ = false;
    bool caretShown_ = true;
    QTimer blink_;
    QTimer layout_;

    // How far this memo made sure of its rows (LayOutShown) since they
    // were last laid out anew; places move with the changes.
    mutable std::optional<std::size_t> laidOutThrough_;
    // The caret's row, kept for the caret it was found for until the text
    // or the rows change.
    mutable std::optional<std::pair<CaretMoves::Caret, std::size_t>> caretRow_;

    // What happened since the last signals went out.
    std::size_t rowsBefore_ = 0;
    bool changed_ = false;
    // What the last AfterEdit left on the screen, and the bytes changed
    // since (places as they are now), for the rows to repaint.
    struct Shown {
        std::size_t topPos = 0;
        int xOffset = 0;
        std::size_t caretRow = 0;
        std::size_t selectionStart = 0;
        std::size_t selectionEnd = 0;
        bool all = true;
    };
    Shown onScreen_;
    std::optional<std::pair<std::size_t, std::size_t>> changedBytes_;
    // A change took or put in a line break, or replaced the whole text.
    bool changedLines_ = false;

    mutable Counts counts_;
};

} // namespace bytrow
