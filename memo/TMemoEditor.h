#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <QTimer>
#include <QVariant>

#include "conversions/Step.h"
#include "textmodel/CaretMoves.h"
#include "textmodel/UndoHistory.h"

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMimeData;
class QMouseEvent;
class QString;

namespace bytrow {

class TMemo;
class TMemoDragDrop;
class TMemoKeys;
class TMemoMouse;
class TMemoView;
class TextModel;
struct TextChange;

// The control of a memo: the memo hands it every key, input method, mouse
// and drag event, and it owns the caret, the selection and the edits. Every
// change a person makes goes through here, with the caret put after it, the
// view following (TMemoView) and the selection offered to other programs
// (the X selection, where the system has one). Its parts, the keys
// (TMemoKeys), the mouse (TMemoMouse) and drag and drop (TMemoDragDrop),
// work through its interface. Places are byte places of the memo's model.
class TMemoEditor {
public:
    TMemoEditor(TMemo& memo, TMemoView& view);
    ~TMemoEditor();

    // The events, as the memo gets them. Key tells whether the key was the
    // memo's to handle; Query answers an input method, or nothing where the
    // memo has no answer of its own.
    bool Key(QKeyEvent* e);
    void InputMethod(QInputMethodEvent* e);
    std::optional<QVariant> Query(Qt::InputMethodQuery query) const;
    void MousePress(QMouseEvent* e);
    void MouseDoubleClick(QMouseEvent* e);
    void MouseMove(QMouseEvent* e);
    void MouseRelease(QMouseEvent* e);
    void DragEnter(QDragEnterEvent* e);
    void DragMove(QDragMoveEvent* e);
    void DragLeave();
    void Drop(QDropEvent* e);
    // Where a drop would put the text, while a drag is over the memo.
    std::optional<CaretMoves::Caret> DropPlace() const;

    CaretMoves::Caret Caret() const { return caret_; }
    std::size_t Anchor() const { return anchor_; }
    std::size_t SelectionStart() const { return std::min(anchor_, caret_.pos); }
    std::size_t SelectionEnd() const { return std::max(anchor_, caret_.pos); }
    bool HasSelection() const { return anchor_ != caret_.pos; }
    QString SelectedText() const;
    // The selection as the clipboard, the X selection or a drag carry it; a
    // big one copied a piece at a time with the window's events handled
    // between, while nothing else edits the memo, and past half a second a
    // progress box saying `label`: nullptr once Cancel was pressed there.
    QMimeData* SelectionData(const QString& label) const;
    // The bytes `data` gives when pasted or dropped (see PastedBytes): a
    // memo's own as they are, text as Latin-1; with `step` between the
    // pieces of a big one.
    static std::string Incoming(const QMimeData& data, const Step& step);

    // Selects [anchor, caret), the caret at `caret`, as a program asks.
    void SetSelection(std::size_t anchor, std::size_t caret);
    // Puts the caret at `caret`, the anchor staying where it is when
    // `select`, or going along. `keepX` keeps the place a move up or down
    // keeps to.
    void MoveCaret(CaretMoves::Caret caret, bool select, bool keepX = false);
    // Selects from `anchor` to `caret`, as a click or a drag by words does.
    void Select(std::size_t anchor, CaretMoves::Caret caret);
    // Selects from `anchor` to `caret` where the memo has scrolled to already.
    void Place(std::size_t anchor, CaretMoves::Caret caret);
    // The caret `rows` rows down (up when negative), keeping to the same
    // place sideways as the moves before.
    void MoveRows(std::ptrdiff_t rows, bool select);
    // Where the caret stands after the whole text was replaced.
    void Reset();

    // Edits, each followed by the caret, the view and the notices.
    void Edit(std::size_t pos, std::size_t length, std::string_view bytes, EditKind kind);
    void ReplaceSelection(std::string_view bytes, EditKind kind = EditKind::Typing);
    void DeleteSelection();
    void Undo();
    void Redo();
    // A big cut, copy, paste, drop or move of text within the memo goes a
    // piece at a time, with the window's events handled between and the
    // memo held from other edits, and shows a progress box with Cancel
    // past half a second (TMemoWork): Cancel leaves the memo, its undo
    // history and the clipboard as they were.
    void Cut();
    void Copy();
    void Paste();
    // What `data` gives put in at `pos`, the caret after it, as a drop
    // does; false when nothing went in (Cancel).
    bool DropAt(const QMimeData& data, std::size_t pos);
    // [start, end) moved to `at` (a place outside it), or copied there, in
    // one undo step; the caret after it. False when nothing moved (Cancel).
    bool MoveText(std::size_t start, std::size_t end, std::size_t at, bool copy);
    // The text of the X selection put in at `pos`, as a middle click does.
    void PasteSelection(std::size_t pos);
    void SelectAll();

    // Follows a change of the model: the caret and the anchor move with the
    // text around them.
    void Follow(const TextChange& change);
    // The caret and the anchor within the text.
    void Clamp();

    // The selection offered to other programs once it has settled.
    void OfferSelection();

private:
    // The caret and the anchor as they were before a big edit.
    struct Kept {
        CaretMoves::Caret caret;
        std::size_t anchor = 0;
    };
    // What `data` gives put in for [start, end): a big text made into bytes,
    // and room made for it, with the window's events handled between the
    // pieces while nothing else edits the memo; `label` says so in the
    // progress box. False when nothing went in.
    bool PasteAt(const QMimeData* data, std::size_t start, std::size_t end, const QString& label);
    // `length` bytes from `start`, a piece at a time with `between` after
    // each.
    std::string CopyInPieces(std::size_t start, std::size_t length, const Step& between) const;
    // `bytes` put in for [start, end) in the open group, a piece at a time
    // with `between` after each. On Cancel the group is taken back, the
    // caret and the anchor are as `kept`, and it returns false.
    bool PutInGroup(std::string_view bytes, std::size_t start, std::size_t end, const Step& between, Kept kept);
    // After a big edit: the rows through `caret` laid out, the caret there.
    void AfterBigEdit(std::size_t caret, const Step& between);
    // The selection on the clipboard; false when Cancel gave it up.
    bool CopyToClipboard(const QString& label);
    // Puts the caret where Undo or Redo made its last change, if it made one.
    void PlaceCaretAfter(std::optional<std::size_t> change);
    void OfferNow();

    TMemo& memo_;
    TMemoView& view_;
    TextModel& model_;
    CaretMoves::Caret caret_;
    std::size_t anchor_ = 0;
    // Where a move up or down keeps to, in 64ths of a pixel; -1 for none.
    std::int64_t stickyX_ = -1;
    // When a key last typed or took away bytes, by the memo's clock.
    std::optional<std::int64_t> lastTyped_;
    QTimer offer_;
    std::unique_ptr<TMemoKeys> keys_;
    std::unique_ptr<TMemoDragDrop> dragDrop_;
    std::unique_ptr<TMemoMouse> mouse_;
};

} // namespace bytrow
