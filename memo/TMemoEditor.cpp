#include "memo/TMemoEditor.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QDragEnterEvent>
#include <QDropEvent>

#include "conversions/BigBuffer.h"
#include "memo/Latin1.h"
#include "memo/PlaceAfterChange.h"
#include "memo/TMemo.h"
#include "memo/TMemoDragDrop.h"
#include "memo/TMemoKeys.h"
#include "memo/TMemoMimeData.h"
#include "memo/TMemoMouse.h"
#include "memo/TMemoView.h"
#include "memo/TMemoWork.h"
#include "textmodel/TextModel.h"

namespace bytrow {

namespace {

// The most bytes a selection offers other programs (the X selection).
constexpr std::size_t OfferedSelectionBytes = std::size_t{16} << 20;

// A paste of this many bytes or more has room made for it first.
constexpr std::size_t SteppedPaste = std::size_t{1} << 20;

// A big paste goes in pieces of this many bytes; a big selection is copied
// in pieces of this many.
constexpr std::size_t PastePiece = std::size_t{1} << 20;
constexpr std::size_t CopyPiece = std::size_t{4} << 20;

// What stops a paste whose clipboard changed while it was being made.
struct ClipboardChanged {};

} // namespace

TMemoEditor::TMemoEditor(TMemo& memo, TMemoView& view)
    : memo_(memo)
    , view_(view)
    , model_(memo.Model())
    , keys_(std::make_unique<TMemoKeys>(memo, view, *this))
    , dragDrop_(std::make_unique<TMemoDragDrop>(memo, view, *this))
    , mouse_(std::make_unique<TMemoMouse>(memo, view, *this, *dragDrop_))
{
    // Once the selection has settled; a selection of megabytes is not made
    // into text for it.
    offer_.setSingleShot(true);
    offer_.setInterval(0);
    QObject::connect(&offer_, &QTimer::timeout, &memo_, [this] { memo_.Guarded([this] { OfferNow(); }); });
}

TMemoEditor::~TMemoEditor() = default;

// Events ----------------------------------------------------------------------

bool TMemoEditor::Key(QKeyEvent* e)
{
    return keys_->Press(e);
}

void TMemoEditor::InputMethod(QInputMethodEvent* e)
{
    keys_->InputMethod(e);
}

std::optional<QVariant> TMemoEditor::Query(Qt::InputMethodQuery query) const
{
    return keys_->Query(query);
}

void TMemoEditor::MousePress(QMouseEvent* e)
{
    mouse_->Press(e);
}

void TMemoEditor::MouseDoubleClick(QMouseEvent* e)
{
    mouse_->DoubleClick(e);
}

void TMemoEditor::MouseMove(QMouseEvent* e)
{
    mouse_->Move(e);
}

void TMemoEditor::MouseRelease(QMouseEvent* e)
{
    mouse_->Release(e);
}

void TMemoEditor::DragEnter(QDragEnterEvent* e)
{
    dragDrop_->Enter(e);
}

void TMemoEditor::DragMove(QDragMoveEvent* e)
{
    dragDrop_->Move(e);
}

void TMemoEditor::DragLeave()
{
    dragDrop_->Leave();
}

void TMemoEditor::Drop(QDropEvent* e)
{
    dragDrop_->Drop(e);
}

std::optional<CaretMoves::Caret> TMemoEditor::DropPlace() const
{
    return dragDrop_->DropPlace();
}

// The selection ---------------------------------------------------------------

QString TMemoEditor::SelectedText() const
{
    return Latin1Text(model_.Copy(SelectionStart(), SelectionEnd() - SelectionStart()));
}

QMimeData* TMemoEditor::SelectionData(const QString& label) const
{
    const std::size_t start = SelectionStart();
    const std::size_t length = SelectionEnd() - start;
    if (length < CopyPiece)
        return new TMemoMimeData(model_.Copy(start, length));
    const TMemo::Hold hold(memo_);
    TMemoWork work(memo_, label);
    try {
        return new TMemoMimeData(CopyInPieces(start, length, work.Between()));
    } catch (const TMemoWork::Cancelled&) {
        return nullptr;
    }
}

std::string TMemoEditor::CopyInPieces(std::size_t start, std::size_t length, const Step& between) const
{
    std::string bytes;
    ReserveBig(bytes, length, between);
    for (std::size_t done = 0; done < length; done += CopyPiece) {
        for (const std::string_view piece : model_.Range(start + done, std::min(CopyPiece, length - done)))
            bytes.append(piece);
        between();
    }
    return bytes;
}

std::string TMemoEditor::Incoming(const QMimeData& data, const Step& step)
{
    // Only data made in this process is still of this class; what a memo in another process offers
    // arrives as text.
    if (const auto* memo = qobject_cast<const TMemoMimeData*>(&data))
        return PastedBytes(memo->Bytes(), step);
    return PastedBytes(data.text(), step);
}

bool TMemoEditor::PasteAt(const QMimeData* data, std::size_t start, std::size_t end, const QString& label)
{
    if (memo_.Busy() || data == nullptr)
        return false;
    std::string bytes;
    TMemoWork work(memo_, label);
    const Step events = work.Between();
    try {
        const TMemo::Hold hold(memo_);
        // The clipboard may change while the window's events are handled:
        // then the paste is given up.
        const QPointer<const QMimeData> still(data);
        const Step between = [&] {
            events();
            if (still.isNull())
                throw ClipboardChanged();
        };
        bytes = Incoming(*data, between);
        if (bytes.size() >= SteppedPaste) {
            // Room made ahead, and half the text again, as the text grows
            // when it has to, so the keys typed after it find room.
            model_.Reserve(bytes.size() + (model_.Size() + bytes.size()) / 2, between);
        }
    } catch (const ClipboardChanged&) {
        return false;
    } catch (const TMemoWork::Cancelled&) {
        return false;
    }
    if (bytes.size() < SteppedPaste) {
        Edit(start, end - start, bytes, EditKind::Other);
        return true;
    }
    // A big paste goes in a piece at a time, one undo step, with the window's
    // events handled between.
    const TMemo::Hold hold(memo_);
    model_.BeginGroup();
    if (!PutInGroup(bytes, start, end, events, {caret_, anchor_}))
        return false;
    model_.EndGroup();
    AfterBigEdit(start + bytes.size(), events);
    return true;
}

bool TMemoEditor::PutInGroup(std::string_view bytes, std::size_t start, std::size_t end, const Step& between, Kept kept)
{
    try {
        if (bytes.empty())
            model_.Replace(start, end - start, {}, EditKind::Other);
        std::size_t at = start;
        for (std::size_t done = 0; done < bytes.size(); done += PastePiece) {
            const std::string_view piece = bytes.substr(done, PastePiece);
            model_.Replace(at, done == 0 ? end - start : 0, piece, EditKind::Other);
            at += piece.size();
            between();
        }
    } catch (const TMemoWork::Cancelled&) {
        model_.CancelGroup();
        caret_ = kept.caret;
        anchor_ = kept.anchor;
        view_.Settle(false);
        return false;
    } catch (...) {
        model_.CancelGroup();
        view_.Settle(false);
        throw;
    }
    return true;
}

void TMemoEditor::AfterBigEdit(std::size_t caret, const Step& between)
{
    // The rows through the caret laid out a slice at a time too, so showing
    // it holds nothing up; a Cancel now, with the text in, leaves the rest
    // of them to be laid out while the window is idle.
    try {
        view_.LayOutShown(caret, between);
    } catch (const TMemoWork::Cancelled&) {
    }
    caret_ = {caret, false};
    anchor_ = caret;
    stickyX_ = -1;
    view_.Settle(true);
}

void TMemoEditor::SetSelection(std::size_t anchor, std::size_t caret)
{
    anchor_ = std::min(anchor, model_.Size());
    caret_ = {std::min(caret, model_.Size()), false};
    stickyX_ = -1;
    model_.StopJoining();
    OfferSelection();
    view_.Settle(true);
}

void TMemoEditor::MoveCaret(CaretMoves::Caret caret, bool select, bool keepX)
{
    if (!keepX)
        stickyX_ = -1;
    caret_ = caret;
    if (!select)
        anchor_ = caret.pos;
    model_.StopJoining();
    if (select)
        OfferSelection();
    view_.Settle(true);
}

void TMemoEditor::Select(std::size_t anchor, CaretMoves::Caret caret)
{
    // Set first, since MoveCaret leaves the anchor alone when selecting and then tells the memo,
    // which must find both ends in place.
    anchor_ = anchor;
    MoveCaret(caret, true);
}

void TMemoEditor::Place(std::size_t anchor, CaretMoves::Caret caret)
{
    anchor_ = anchor;
    caret_ = caret;
    stickyX_ = -1;
    view_.Settle(false);
}

void TMemoEditor::MoveRows(std::ptrdiff_t rows, bool select)
{
    // Worked out only for the first of a run of moves. A caret 100 pixels in (6400) that passes
    // through a short row still aims for 6400 on the next long one.
    if (stickyX_ < 0)
        stickyX_ = CaretMoves::XOf(model_, caret_);
    MoveCaret(CaretMoves::RowsAway(model_, caret_, stickyX_, rows), select, true);
}

void TMemoEditor::Reset()
{
    caret_ = {};
    anchor_ = 0;
    stickyX_ = -1;
}

void TMemoEditor::Edit(std::size_t pos, std::size_t length, std::string_view bytes, EditKind kind)
{
    if (memo_.Busy())
        return;
    if (kind != EditKind::Other) {
        // Typing after a pause starts a step of its own.
        const std::int64_t now = memo_.Now();
        if (lastTyped_ && now - *lastTyped_ >= TMemo::TypingPauseMs)
            model_.StopJoining();
        lastTyped_ = now;
    }
    model_.Replace(pos, length, bytes, kind);
    caret_ = {pos + bytes.size(), false};
    anchor_ = caret_.pos;
    stickyX_ = -1;
    view_.Settle(true);
}

void TMemoEditor::ReplaceSelection(std::string_view bytes, EditKind kind)
{
    // With nothing selected the length is 0, and the bytes go in at the caret.
    Edit(SelectionStart(), SelectionEnd() - SelectionStart(), bytes, kind);
}

void TMemoEditor::DeleteSelection()
{
    if (HasSelection())
        Edit(SelectionStart(), SelectionEnd() - SelectionStart(), {}, EditKind::Other);
}

void TMemoEditor::Undo()
{
    if (!memo_.Busy())
        PlaceCaretAfter(model_.Undo());
}

void TMemoEditor::Redo()
{
    if (!memo_.Busy())
        PlaceCaretAfter(model_.Redo());
}

void TMemoEditor::PlaceCaretAfter(std::optional<std::size_t> change)
{
    if (change) {
        caret_ = {*change, false};
        anchor_ = *change;
    }
    view_.Settle(change.has_value());
}

void TMemoEditor::Cut()
{
    if (!HasSelection() || memo_.Busy())
        return;
    // A big selection given up with Cancel while it is copied stays.
    if (!CopyToClipboard(QStringLiteral("Cutting the selection")))
        return;
    DeleteSelection();
}

void TMemoEditor::Copy()
{
    if (HasSelection())
        CopyToClipboard(QStringLiteral("Copying the selection"));
}

bool TMemoEditor::CopyToClipboard(const QString& label)
{
    QMimeData* data = SelectionData(label);
    if (data == nullptr)
        return false;
    QApplication::clipboard()->setMimeData(data);
    return true;
}

void TMemoEditor::Paste()
{
    PasteAt(QApplication::clipboard()->mimeData(), SelectionStart(), SelectionEnd(), QStringLiteral("Pasting"));
}

void TMemoEditor::PasteSelection(std::size_t pos)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->supportsSelection())
        PasteAt(clipboard->mimeData(QClipboard::Selection), pos, pos, QStringLiteral("Pasting"));
}

bool TMemoEditor::DropAt(const QMimeData& data, std::size_t pos)
{
    pos = std::min(pos, model_.Size());
    return PasteAt(&data, pos, pos, QStringLiteral("Dropping the text"));
}

bool TMemoEditor::MoveText(std::size_t start, std::size_t end, std::size_t at, bool copy)
{
    if (memo_.Busy())
        return false;
    const std::size_t length = end - start;
    if (length < SteppedPaste) {
        const std::string bytes = model_.Copy(start, length);
        model_.BeginGroup();
        try {
            if (!copy) {
                model_.Replace(start, length, {});
                at = at > start ? at - length : at;
            }
            model_.Replace(at, 0, bytes);
        } catch (...) {
            model_.CancelGroup();
            throw;
        }
        model_.EndGroup();
        caret_ = {at + bytes.size(), false};
        anchor_ = caret_.pos;
        stickyX_ = -1;
        view_.Settle(true);
        return true;
    }
    // A big one a piece at a time, with the window's events handled
    // between: copied, taken away, then put in, in one undo step.
    const TMemo::Hold hold(memo_);
    TMemoWork work(memo_, copy ? QStringLiteral("Copying the text") : QStringLiteral("Moving the text"));
    const Step between = work.Between();
    std::string bytes;
    try {
        bytes = CopyInPieces(start, length, between);
    } catch (const TMemoWork::Cancelled&) {
        return false;
    }
    const Kept kept{caret_, anchor_};
    model_.BeginGroup();
    if (!copy) {
        if (!PutInGroup({}, start, end, between, kept))
            return false;
        at = at > start ? at - length : at;
    }
    if (!PutInGroup(bytes, at, at, between, kept))
        return false;
    model_.EndGroup();
    AfterBigEdit(at + bytes.size(), between);
    return true;
}

void TMemoEditor::SelectAll()
{
    anchor_ = 0;
    caret_ = {model_.Size(), false};
    OfferSelection();
    view_.Settle(false);
}

void TMemoEditor::Follow(const TextChange& change)
{
    caret_.pos = PlaceAfterChange(change, caret_.pos);
    anchor_ = PlaceAfterChange(change, anchor_);
}

void TMemoEditor::Clamp()
{
    caret_.pos = std::min(caret_.pos, model_.Size());
    anchor_ = std::min(anchor_, model_.Size());
}

void TMemoEditor::OfferSelection()
{
    // A timer already running is left alone, since OfferNow reads the selection as it stands when
    // the timer fires.
    if (!offer_.isActive())
        offer_.start();
}

void TMemoEditor::OfferNow()
{
    // Not in the middle of long work on the memo (a big cut): once it is
    // over.
    if (memo_.Busy()) {
        offer_.start();
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    if (HasSelection() && clipboard->supportsSelection()
        && SelectionEnd() - SelectionStart() <= OfferedSelectionBytes) {
        if (QMimeData* data = SelectionData(QStringLiteral("Copying the selection")))
            clipboard->setMimeData(data, QClipboard::Selection);
    }
}

} // namespace bytrow
