#include "memo/TMemo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "conversions/LineBreak.h"
#include "memo/PlaceAfterChange.h"
#include "memo/TMemoEditor.h"
#include "memo/TMemoFont.h"
#include "memo/TMemoMenu.h"
#include "memo/TMemoNotices.h"
#include "memo/TMemoPainter.h"
#include "memo/WindowEvents.h"

namespace bytrow {

namespace {

// While the memo is idle its rows are laid out this many bytes at a time,
// for a few milliseconds at the most: text that wraps into many rows, or a
// machine busy with a screen reader, takes many times as long a byte as
// short lines on a quiet one.
constexpr std::size_t IdleLayoutBytes = std::size_t{1} << 18;
constexpr qint64 IdleLayoutMs = 4;

// Showing the caret lays out the rows up to it a slice at a time, with the
// window's events handled between, when they reach this far past the rows
// laid out.
constexpr std::size_t SteppedLayoutBytes = std::size_t{1} << 20;

// A change of up to this many bytes is read for line breaks, to repaint
// only the rows it touched; a bigger one repaints from its row down.
constexpr std::size_t ReadChangeBytes = 4096;

// The system's steady clock, in milliseconds since the first look.
std::int64_t SteadyMs()
{
    static const QElapsedTimer since = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return since.elapsed();
}

double Pixels(std::int64_t units)
{
    return static_cast<double>(units) / Advances::Unit;
}

} // namespace

TMemo::TMemo(Wrapping wrapping, QWidget* parent)
    : QAbstractScrollArea(parent)
    , wrapping_(wrapping)
    , clock_(SteadyMs)
    , listener_(*this)
    , editor_(std::make_unique<TMemoEditor>(*this, static_cast<TMemoView&>(*this)))
    , painter_(std::make_unique<TMemoPainter>(*this, static_cast<const TMemoView&>(*this), *editor_))
    , notices_(std::make_unique<TMemoNotices>(*this, static_cast<TMemoView&>(*this)))
{
    model_.AddListener(&listener_);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(false);
    // The paint fills all it is given (TMemoPainter): what is under the
    // viewport is not painted first, also for a blink of the caret.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The scroll bars stay, so the width the text wraps at does not change
    // with the amount of text.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(wrapping_ == Wrapping::Words ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);

    const int flash = QApplication::cursorFlashTime();
    blink_.setInterval(flash > 0 ? flash / 2 : 0);
    connect(&blink_, &QTimer::timeout, this, [this] { ShowCaret(!caretShown_); });
    layout_.setInterval(0);
    connect(&layout_, &QTimer::timeout, this, &TMemo::LayOutWhileIdle);
    ApplyFont();
}

TMemo::~TMemo()
{
    model_.RemoveListener(&listener_);
}

// Text -------------------------------------------------------------------------

void TMemo::SetText(std::string text, const Step& step)
{
    // Nothing else edits the memo while its new lines are counted with events
    // handled between the pieces. The change of the whole text puts the
    // caret, the selection and the top row at the start (Follow).
    {
        const Hold hold(*this);
        model_.SetText(std::move(text), step);
    }
    editor_->Reset();
    xOffset_ = 0;
    AfterEdit();
}

void TMemo::SetText(std::string text, LineIndex index)
{
    model_.SetText(std::move(text), std::move(index));
    editor_->Reset();
    xOffset_ = 0;
    AfterEdit();
}

void TMemo::AppendLines(const LineList& lines)
{
    BeginAppend();
    AppendBatch(lines);
    EndAppend();
}

void TMemo::BeginAppend()
{
    model_.BeginAppend();
    notices_->BeginAppend(model_.Size());
}

void TMemo::AppendBatch(const LineList& lines)
{
    // The memo follows once the append ends (EndAppend).
    model_.AppendLines(lines);
}

void TMemo::EndAppend()
{
    model_.EndAppend();
    notices_->EndAppend(model_.Size());
    AfterEdit();
}

void TMemo::CancelAppend()
{
    model_.CancelAppend();
    notices_->CancelAppend();
    AfterEdit();
}

void TMemo::MakeRoom(std::size_t bytes, const Step& step)
{
    model_.Reserve(bytes, step);
}

void TMemo::SelectLine(std::size_t j)
{
    model_.CompleteLayout();
    if (j >= model_.DisplayLines())
        return;
    const TextModel::Row row = model_.RowAt(j);
    ScrollToShow(row.start, row.end);
    editor_->Place(row.start, {row.end, !row.lastPiece});
}

// Caret, selection and edits ---------------------------------------------------

std::size_t TMemo::Caret() const
{
    return editor_->Caret().pos;
}

std::size_t TMemo::Anchor() const
{
    return editor_->Anchor();
}

std::size_t TMemo::SelectionStart() const
{
    return editor_->SelectionStart();
}

std::size_t TMemo::SelectionEnd() const
{
    return editor_->SelectionEnd();
}

void TMemo::SetSelection(std::size_t anchor, std::size_t caret)
{
    editor_->SetSelection(anchor, caret);
}

QString TMemo::SelectedText() const
{
    return editor_->SelectedText();
}

void TMemo::ReplaceSelection(std::string_view bytes)
{
    editor_->ReplaceSelection(bytes);
}

void TMemo::Replace(std::size_t pos, std::size_t length, std::string_view bytes)
{
    pos = std::min(pos, model_.Size());
    editor_->Edit(pos, std::min(length, model_.Size() - pos), bytes, EditKind::Other);
}

void TMemo::SetClock(Clock clock)
{
    clock_ = clock ? std::move(clock) : Clock(SteadyMs);
}

void TMemo::Undo()
{
    Guarded([this] { editor_->Undo(); });
}

void TMemo::Redo()
{
    Guarded([this] { editor_->Redo(); });
}

void TMemo::Cut()
{
    Guarded([this] { editor_->Cut(); });
}

void TMemo::Copy()
{
    Guarded([this] { editor_->Copy(); });
}

void TMemo::Paste()
{
    Guarded([this] { editor_->Paste(); });
}

void TMemo::SelectAll()
{
    editor_->SelectAll();
}

void TMemo::DeleteSelection()
{
    Guarded([this] { editor_->DeleteSelection(); });
}

void TMemo::FailedForMemory()
{
    // What was asked is undone; what is shown is the text as it stands.
    editor_->Clamp();
    laidOutThrough_.reset();
    caretRow_.reset();
    onScreen_.all = true;
    UpdateScrollBars();
    viewport()->update();
    emit OutOfMemory();
}

// What a change changes ----------------------------------------------------------

void TMemo::Follow(const TextChange& change)
{
    editor_->Follow(change);
    topPos_ = PlaceAfterChange(change, topPos_);
    if (laidOutThrough_)
        laidOutThrough_ = PlaceAfterChange(change, *laidOutThrough_);
    caretRow_.reset();
    // The bytes changed, for the rows to repaint; the places kept of the
    // screen before move with the text.
    onScreen_.selectionStart = PlaceAfterChange(change, onScreen_.selectionStart);
    onScreen_.selectionEnd = PlaceAfterChange(change, onScreen_.selectionEnd);
    std::pair<std::size_t, std::size_t> bytes{change.pos, change.pos + change.inserted};
    if (changedBytes_) {
        bytes.first = std::min(bytes.first, PlaceAfterChange(change, changedBytes_->first));
        bytes.second = std::max(bytes.second, PlaceAfterChange(change, changedBytes_->second));
    }
    changedBytes_ = bytes;
    // A change that takes or puts in a line break moves the rows below it;
    // a big one is taken to, unread.
    const auto hasBreak = [](const auto& pieces) {
        for (const std::string_view piece : pieces) {
            if (piece.find_first_of("\r\n") != std::string_view::npos)
                return true;
        }
        return false;
    };
    changedLines_ = changedLines_ || change.whole || change.removed + change.inserted > ReadChangeBytes
        || hasBreak(change.removedBytes) || hasBreak(model_.Range(change.pos, change.inserted));
    changed_ = true;
    if (!model_.LayoutDone())
        layout_.start();
    notices_->Changed(change);
}

void TMemo::Settle(bool showCaret)
{
    if (showCaret)
        EnsureCaretVisible();
    AfterEdit();
}

void TMemo::AfterEdit()
{
    editor_->Clamp();
    UpdateScrollBars();
    RepaintChanged();
    ShowCaret(true);
    if (std::exchange(changed_, false)) {
        emit TextChanged();
        const std::size_t rows = model_.Rows();
        if (std::exchange(rowsBefore_, rows) != rows)
            emit LinesChanged();
    }
    notices_->Send();
    notices_->SendCaret(editor_->Caret().pos, {editor_->SelectionStart(), editor_->SelectionEnd()});
}

void TMemo::RepaintChanged()
{
    const std::size_t selStart = editor_->SelectionStart();
    const std::size_t selEnd = editor_->SelectionEnd();
    const std::size_t caretRow = CaretRow();
    const Shown before = std::exchange(onScreen_, {topPos_, xOffset_, caretRow, selStart, selEnd, false});
    const auto changed = std::exchange(changedBytes_, std::nullopt);
    const bool lines = std::exchange(changedLines_, false);
    if (before.all || before.topPos != topPos_ || before.xOffset != xOffset_) {
        viewport()->update();
        return;
    }
    // The caret's rows, before and now.
    RepaintRows(before.caretRow, before.caretRow);
    RepaintRows(caretRow, caretRow);
    // The selection, where it changed: between its starts and between its
    // ends, before and now (with none, both are the caret).
    const auto rowOf = [&](std::size_t pos) { return pos == editor_->Caret().pos ? caretRow : model_.RowOf(pos); };
    if (before.selectionStart != before.selectionEnd || selStart != selEnd) {
        for (const auto& [a, b] :
            {std::pair{before.selectionStart, selStart}, std::pair{before.selectionEnd, selEnd}}) {
            if (a != b)
                RepaintRows(rowOf(std::min(a, b)), rowOf(std::max(a, b)));
        }
    }
    // The text: from the row of the first byte changed to that of its line's
    // end (where a memo that wraps may wrap the rest of the line anew), or
    // to the bottom when lines came or went.
    if (changed) {
        const std::size_t first = rowOf(changed->first);
        if (lines) {
            RepaintRows(first, TopRow() + LinesOnScreen());
        } else if (!model_.Layout().Wraps()) {
            RepaintRows(first, first);
        } else {
            const std::size_t end = model_.LineEnd(model_.LineOf(changed->second));
            RepaintRows(first, std::max(first, model_.RowOf(end, true)));
        }
    }
}

void TMemo::RepaintRows(std::size_t first, std::size_t last)
{
    const std::size_t top = TopRow();
    const std::size_t bottom = top + LinesOnScreen();
    if (last < top || first > bottom)
        return;
    const int height = font_->RowHeight();
    const auto y = [&](std::size_t row) { return TopMargin + static_cast<int>(row - top) * height; };
    const int from = first > top ? y(first) : 0;
    const int to = y(std::min(last, bottom)) + height;
    viewport()->update(QRect(0, from, viewport()->width(), to - from));
}

// Layout and scrolling ---------------------------------------------------------

void TMemo::ApplyFont()
{
    font_ = std::make_unique<TMemoFont>(font());
    Relayout();
}

std::int64_t TMemo::WrapWidth() const
{
    // Until the memo has been shown it has no width of its own to wrap at.
    if (wrapping_ == Wrapping::None || !shown_)
        return 0;
    return std::int64_t{std::max(1, viewport()->width() - 2 * SideMargin)} * Advances::Unit;
}

void TMemo::Relayout()
{
    model_.SetLayout(font_->Widths(), WrapWidth());
    laidOutThrough_.reset();
    caretRow_.reset();
    onScreen_.all = true;
    layout_.start();
    UpdateScrollBars();
    viewport()->update();
}

void TMemo::LayOutWhileIdle()
{
    const std::size_t laidOutBefore = model_.LaidOutTo();
    QElapsedTimer slice;
    slice.start();
    bool done = false;
    do
        done = model_.AdvanceLayout(IdleLayoutBytes);
    while (!done && slice.elapsed() < IdleLayoutMs);
    if (done)
        layout_.stop();
    // The rows shown were laid out before they were painted (LayOutShown):
    // what the slice laid out shows in the scroll bars alone. The caret's
    // row, where the caret stood past the rows laid out, is found again.
    if (caretRow_ && caretRow_->first.pos >= laidOutBefore)
        caretRow_.reset();
    UpdateScrollBars();
}

bool TMemo::StopIdleLayout()
{
    const bool was = layout_.isActive();
    layout_.stop();
    return was;
}

void TMemo::ResumeIdleLayout()
{
    // Also when what was shown meanwhile laid out the rest: the idle slice
    // then finds the layout done and shows it in the scroll bars.
    layout_.start();
}

std::size_t TMemo::ShownThrough(std::size_t pos, std::size_t pages) const
{
    // A memo that wraps nothing shows each line in a row: its lines are
    // measured through the place. One that wraps lays out `pages` pages of
    // rows past it, at the most bytes a row holds.
    const std::size_t from = std::max(pos, topPos_);
    if (!model_.Layout().Wraps())
        return from;
    const std::size_t page = LinesOnScreen() * model_.Layout().MostBytesPerRow();
    return from + pages * page;
}

bool TMemo::LaidOutThrough(std::size_t through) const
{
    return laidOutThrough_ && through <= *laidOutThrough_ && (model_.LayoutDone() || model_.LaidOutTo() > through);
}

void TMemo::LayOutShown(std::size_t pos, bool ahead) const
{
    // A key lays out a page more than it shows, so that what it moves to
    // is laid out already when the memo shows it.
    const std::size_t through = ShownThrough(pos, ahead ? 3 : 2);
    if (LaidOutThrough(through))
        return;
    ++counts_.layouts;
    const std::size_t before = model_.LaidOutTo();
    model_.LayOutThrough(through);
    laidOutThrough_ = through;
    if (caretRow_ && caretRow_->first.pos >= before)
        caretRow_.reset();
}

void TMemo::LayOutShown(std::size_t pos, const Step& step)
{
    const std::size_t through = ShownThrough(pos);
    while (!model_.LayoutDone() && model_.LaidOutTo() <= through) {
        model_.AdvanceLayout(IdleLayoutBytes);
        caretRow_.reset();
        step();
    }
}

std::size_t TMemo::TopRow() const
{
    return model_.RowOf(topPos_);
}

std::size_t TMemo::FirstVisibleLine() const
{
    return TopRow();
}

std::size_t TMemo::LinesOnScreen() const
{
    return static_cast<std::size_t>(std::max(1, (viewport()->height() - TopMargin) / font_->RowHeight()));
}

void TMemo::SetTopRow(std::size_t row)
{
    const std::size_t rows = model_.Rows();
    const std::size_t last = rows > LinesOnScreen() ? rows - LinesOnScreen() : 0;
    const TextModel::Row top = model_.RowAt(std::min(row, last));
    topPos_ = top.start;
    UpdateScrollBars();
    viewport()->update();
}

void TMemo::SetHorizontalOffset(int x)
{
    xOffset_ = std::max(0, x);
    UpdateScrollBars();
    viewport()->update();
}

int TMemo::ContentWidth() const
{
    // The model knows how wide the widest row is once its rows are measured
    // (while idle), and follows every edit.
    const double widest = std::ceil(Pixels(model_.WidestRow())) + 2 * SideMargin + CaretWidth;
    return static_cast<int>(std::min<double>(widest, INT_MAX));
}

void TMemo::UpdateScrollBars()
{
    syncingBars_ = true;
    const std::size_t rows = model_.Rows();
    const std::size_t shown = LinesOnScreen();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, static_cast<int>(std::min<std::size_t>(rows > shown ? rows - shown : 0, INT_MAX)));
    bar->setPageStep(static_cast<int>(shown));
    bar->setSingleStep(1);
    bar->setValue(static_cast<int>(std::min<std::size_t>(TopRow(), INT_MAX)));
    if (wrapping_ == Wrapping::None) {
        QScrollBar* across = horizontalScrollBar();
        const int width = viewport()->width();
        across->setRange(0, std::max(0, ContentWidth() - width));
        across->setPageStep(std::max(1, width));
        across->setSingleStep(std::max(1, font_->RowHeight()));
        across->setValue(xOffset_);
        xOffset_ = across->value();
    } else {
        xOffset_ = 0;
    }
    syncingBars_ = false;
}

void TMemo::scrollContentsBy(int, int)
{
    if (!syncingBars_) {
        // Both bars are read before the view follows either: following one
        // sets both bars again from the view.
        const int row = verticalScrollBar()->value();
        xOffset_ = wrapping_ == Wrapping::None ? horizontalScrollBar()->value() : 0;
        SetTopRow(static_cast<std::size_t>(row));
    }
    viewport()->update();
}

void TMemo::ScrollToShow(std::size_t from, std::size_t to)
{
    LayOutShown(to);
    const std::size_t first = model_.RowOf(from);
    ShowRows(first, std::max(first, model_.RowOf(to, true)), from);
}

void TMemo::ShowRows(std::size_t first, std::size_t last, std::size_t from)
{
    const std::size_t top = TopRow();
    const std::size_t shown = LinesOnScreen();
    if (first < top)
        SetTopRow(first);
    else if (last >= top + shown)
        SetTopRow(std::min(first, last - shown + 1));
    if (wrapping_ == Wrapping::None) {
        const auto x = static_cast<int>(Pixels(CaretMoves::XOf(model_, {from, false})));
        const int width = viewport()->width() - 2 * SideMargin;
        if (x < xOffset_ || x > xOffset_ + width)
            SetHorizontalOffset(x - width / 2);
    }
}

void TMemo::EnsureCaretVisible()
{
    const std::size_t caret = editor_->Caret().pos;
    // Rows far past those laid out (the caret at the end of a text Undo
    // just brought back, Ctrl+End while a big text is laid out) are laid
    // out a slice at a time first, the window's events handled between.
    if (!busy_ && !model_.LayoutDone() && ShownThrough(caret) > model_.LaidOutTo() + SteppedLayoutBytes) {
        const Hold hold(*this);
        LayOutShown(caret, WindowEvents::Between());
    }
    // The caret's row, found once, for the rows to show.
    LayOutShown(caret);
    const std::size_t row = CaretRow();
    ShowRows(row, row, caret);
}

// Places on the screen -----------------------------------------------------------

QRect TMemo::CharacterRect(std::size_t pos) const
{
    pos = std::min(pos, model_.Size());
    LayOutShown(pos);
    const std::size_t row = model_.RowOf(pos);
    const auto y = TopMargin + (static_cast<long long>(row) - static_cast<long long>(TopRow())) * font_->RowHeight();
    const std::int64_t x = CaretMoves::XOf(model_, {pos, false});
    std::int64_t width = Advances::Unit;
    if (pos < model_.Size() && !IsLineBreakByte(model_.At(pos)))
        width = font_->Widths().Width(x, static_cast<unsigned char>(model_.At(pos)));
    return QRect(static_cast<int>(std::floor(SideMargin - xOffset_ + Pixels(x))), static_cast<int>(y),
        std::max(1, static_cast<int>(std::ceil(Pixels(width)))), font_->RowHeight());
}

CaretMoves::Caret TMemo::PlaceAt(const QPoint& point) const
{
    LayOutShown(topPos_);
    const int row = (point.y() - TopMargin) / font_->RowHeight() - (point.y() < TopMargin ? 1 : 0);
    const auto target = static_cast<long long>(TopRow()) + row;
    const auto last = static_cast<long long>(model_.Rows()) - 1;
    const auto x = static_cast<std::int64_t>(point.x() - SideMargin + xOffset_) * Advances::Unit;
    return CaretMoves::AtX(model_, static_cast<std::size_t>(std::clamp(target, 0LL, last)), x);
}

std::size_t TMemo::PositionAt(const QPoint& point) const
{
    return PlaceAt(point).pos;
}

std::size_t TMemo::CaretRow() const
{
    const CaretMoves::Caret caret = editor_->Caret();
    if (!caretRow_ || caretRow_->first.pos != caret.pos || caretRow_->first.atRowEnd != caret.atRowEnd) {
        ++counts_.caretLookups;
        LayOutShown(caret.pos);
        caretRow_ = {caret, CaretMoves::RowOf(model_, caret)};
    }
    return caretRow_->second;
}

QRect TMemo::CaretRect() const
{
    // Where the painter draws it: at the end of a row the caret stands
    // there, not at the start of the next one.
    const CaretMoves::Caret caret = editor_->Caret();
    const std::size_t row = CaretRow();
    const auto y = TopMargin + (static_cast<long long>(row) - static_cast<long long>(TopRow())) * font_->RowHeight();
    const double x = SideMargin - xOffset_ + Pixels(CaretMoves::XOf(model_, caret));
    return QRect(static_cast<int>(std::floor(x)), static_cast<int>(y), CaretWidth, font_->RowHeight());
}

void TMemo::ShowCaret(bool on)
{
    caretShown_ = on;
    if (on && hasFocus() && blink_.interval() > 0)
        blink_.start();
    viewport()->update(CaretRect().adjusted(-2, 0, 2, 0));
}

// Events ----------------------------------------------------------------------------

void TMemo::paintEvent(QPaintEvent* e)
{
    LayOutShown(editor_->Caret().pos);
    ++counts_.paints;
    const int height = font_->RowHeight();
    const QRect area = e->rect().intersected(viewport()->rect());
    if (!area.isEmpty())
        counts_.paintedRows += (area.bottom() - TopMargin) / height - std::max(0, area.top() - TopMargin) / height + 1;
    painter_->Paint(e);
}

void TMemo::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    if (WrapWidth() != model_.Layout().WrapWidth())
        Relayout();
    UpdateScrollBars();
}

bool TMemo::event(QEvent* e)
{
    if (e->type() == QEvent::Show) {
        shown_ = true;
        const bool result = QAbstractScrollArea::event(e);
        if (WrapWidth() != model_.Layout().WrapWidth())
            Relayout();
        return result;
    }
    return QAbstractScrollArea::event(e);
}

void TMemo::changeEvent(QEvent* e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        ApplyFont();
}

void TMemo::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    ShowCaret(true);
    viewport()->update();
}

void TMemo::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    blink_.stop();
    viewport()->update();
}

void TMemo::keyPressEvent(QKeyEvent* e)
{
    if (busy_) {
        e->accept();
        return;
    }
    bool handled = true;
    Guarded([&] { handled = editor_->Key(e); });
    if (handled)
        e->accept();
    else
        QAbstractScrollArea::keyPressEvent(e);
}

void TMemo::inputMethodEvent(QInputMethodEvent* e)
{
    Guarded([&] { editor_->InputMethod(e); });
}

QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (const std::optional<QVariant> answer = editor_->Query(query))
        return *answer;
    return QAbstractScrollArea::inputMethodQuery(query);
}

void TMemo::mousePressEvent(QMouseEvent* e)
{
    Guarded([&] { editor_->MousePress(e); });
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* e)
{
    editor_->MouseDoubleClick(e);
}

void TMemo::mouseMoveEvent(QMouseEvent* e)
{
    Guarded([&] { editor_->MouseMove(e); });
}

void TMemo::mouseReleaseEvent(QMouseEvent* e)
{
    Guarded([&] { editor_->MouseRelease(e); });
}

void TMemo::dragEnterEvent(QDragEnterEvent* e)
{
    editor_->DragEnter(e);
}

void TMemo::dragMoveEvent(QDragMoveEvent* e)
{
    editor_->DragMove(e);
}

void TMemo::dragLeaveEvent(QDragLeaveEvent*)
{
    editor_->DragLeave();
}

void TMemo::dropEvent(QDropEvent* e)
{
    Guarded([&] { editor_->Drop(e); });
}

void TMemo::wheelEvent(QWheelEvent* e)
{
    // Sideways only where the memo scrolls sideways.
    if (wrapping_ == Wrapping::Words && e->angleDelta().y() == 0) {
        e->ignore();
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

void TMemo::contextMenuEvent(QContextMenuEvent* e)
{
    TMemoMenu::Exec(*this, e->globalPos());
}

} // namespace bytrow

// The meta-object code of the class, compiled here rather than on its own.
#include "moc_TMemo.cpp"
