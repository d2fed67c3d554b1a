#include "memo/TMemoEditor.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QPointer>

#include "conversions/BigBuffer.h"
#include "memo/Latin1.h"
#include "memo/PlaceAfterChange.h"
#include "memo/TMemo.h"
#include "memo/TMemoMimeData.h"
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

TMemoEditor::TMemoEditor(TMemo& memo) : memo_(memo), model_(memo.Model())
{
    // Once the selection has settled; a selection of megabytes is not made
    // into text for it.
    offer_.setSingleShot(true);
    offer_.setInterval(0);
    QObject::connect(&offer_, &QTimer::timeout, &memo_, [this] { memo_.Guarded([this] { OfferNow(); }); });
}

QString TMemoEditor::SelectedText() const
{
    return Latin1Text(model_.Copy(SelectionStart(), SelectionEnd() - SelectionStart()));
}

QMimeData* TMemoEditor::SelectionData() const
{
    const std::size_t start = SelectionStart();
    const std::size_t length = SelectionEnd() - start;
    std::string bytes;
    if (length < CopyPiece) {
        bytes = model_.Copy(start, length);
    } else {
        const TMemo::Hold hold(memo_);
        const Step between = memo_.EventsBetween();
        ReserveBig(bytes, length, between);
        for (std::size_t done = 0; done < length; done += CopyPiece) {
            for (const std::string_view piece : model_.Range(start + done, std::min(CopyPiece, length - done)))
                bytes.append(piece);
            between();
        }
    }
    return new TMemoMimeData(std::move(bytes));
}

std::string TMemoEditor::Incoming(const QMimeData& data, const Step& step)
{
    if (const auto* memo = qobject_cast<const TMemoMimeData*>(&data))
        return PastedBytes(memo->Bytes(), step);
    return PastedBytes(data.text(), step);
}

void TMemoEditor::PasteAt(const QMimeData* data, std::size_t start, std::size_t end)
{
    if (memo_.Busy() || data == nullptr)
        return;
    std::string bytes;
    const Step events = memo_.EventsBetween();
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
        return;
    }
    if (bytes.size() < SteppedPaste) {
        Edit(start, end - start, bytes, EditKind::Other);
        return;
    }
    // A big paste goes in a piece at a time, one undo step, with the window's
    // events handled between.
    {
        const TMemo::Hold hold(memo_);
        model_.BeginGroup();
        try {
            std::size_t at = start;
            for (std::size_t done = 0; done < bytes.size(); done += PastePiece) {
                const std::string_view piece = std::string_view(bytes).substr(done, PastePiece);
                model_.Replace(at, done == 0 ? end - start : 0, piece, EditKind::Other);
                at += piece.size();
                events();
            }
        } catch (...) {
            model_.CancelGroup();
            memo_.AfterEdit();
            throw;
        }
        model_.EndGroup();
        // The rows through the caret laid out a slice at a time too, so
        // showing it holds nothing up.
        memo_.LayOutShown(start + bytes.size(), events);
    }
    caret_ = {start + bytes.size(), false};
    anchor_ = caret_.pos;
    stickyX_ = -1;
    memo_.EnsureCaretVisible();
    memo_.AfterEdit();
}

void TMemoEditor::SetSelection(std::size_t anchor, std::size_t caret)
{
    anchor_ = std::min(anchor, model_.Size());
    caret_ = {std::min(caret, model_.Size()), false};
    stickyX_ = -1;
    model_.StopJoining();
    memo_.EnsureCaretVisible();
    OfferSelection();
    memo_.AfterEdit();
}

void TMemoEditor::MoveCaret(CaretMoves::Caret caret, bool select, bool keepX)
{
    if (!keepX)
        stickyX_ = -1;
    caret_ = caret;
    if (!select)
        anchor_ = caret.pos;
    model_.StopJoining();
    memo_.EnsureCaretVisible();
    if (select)
        OfferSelection();
    memo_.AfterEdit();
}

void TMemoEditor::Select(std::size_t anchor, CaretMoves::Caret caret)
{
    anchor_ = anchor;
    MoveCaret(caret, true);
}

void TMemoEditor::Place(std::size_t anchor, CaretMoves::Caret caret)
{
    anchor_ = anchor;
    caret_ = caret;
    stickyX_ = -1;
    memo_.AfterEdit();
}

void TMemoEditor::MoveRows(std::ptrdiff_t rows, bool select)
{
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
    memo_.EnsureCaretVisible();
    memo_.AfterEdit();
}

void TMemoEditor::ReplaceSelection(std::string_view bytes, EditKind kind)
{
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
        memo_.EnsureCaretVisible();
    }
    memo_.AfterEdit();
}

void TMemoEditor::Cut()
{
    if (!HasSelection() || memo_.Busy())
        return;
    Copy();
    DeleteSelection();
}

void TMemoEditor::Copy()
{
    if (HasSelection())
        QApplication::clipboard()->setMimeData(SelectionData());
}

void TMemoEditor::Paste()
{
    PasteAt(QApplication::clipboard()->mimeData(), SelectionStart(), SelectionEnd());
}

void TMemoEditor::PasteSelection(std::size_t pos)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->supportsSelection())
        PasteAt(clipboard->mimeData(QClipboard::Selection), pos, pos);
}

void TMemoEditor::InsertAt(std::size_t pos, std::string_view bytes)
{
    Edit(std::min(pos, model_.Size()), 0, bytes, EditKind::Other);
}

void TMemoEditor::MoveText(std::size_t start, std::size_t end, std::size_t at, bool copy)
{
    if (memo_.Busy())
        return;
    const std::string bytes = model_.Copy(start, end - start);
    model_.BeginGroup();
    try {
        if (!copy) {
            model_.Replace(start, end - start, {});
            at = at > start ? at - (end - start) : at;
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
    memo_.EnsureCaretVisible();
    memo_.AfterEdit();
}

void TMemoEditor::SelectAll()
{
    anchor_ = 0;
    caret_ = {model_.Size(), false};
    OfferSelection();
    memo_.AfterEdit();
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
    if (!offer_.isActive())
        offer_.start();
}

void TMemoEditor::OfferNow()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (HasSelection() && clipboard->supportsSelection() && SelectionEnd() - SelectionStart() <= OfferedSelectionBytes)
        clipboard->setMimeData(SelectionData(), QClipboard::Selection);
}

} // namespace bytrow
