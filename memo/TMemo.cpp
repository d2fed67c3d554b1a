#include "memo/TMemo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "memo/Latin1.h"
#include "memo/TMemoFont.h"
#include "conversions/LineBreak.h"

namespace bytrow {

namespace {

// Room between the memo's edge and its text, in pixels.
constexpr int SideMargin = 2;
constexpr int TopMargin = 1;

// While the memo is idle its rows are laid out this many bytes at a time,
// for a few milliseconds at the most: text that wraps into many rows, or a
// machine busy with a screen reader, takes many times as long a byte as
// short lines on a quiet one.
constexpr std::size_t IdleLayoutBytes = std::size_t{1} << 18;
constexpr qint64 IdleLayoutMs = 4;

// A screen reader is told of a big change in pieces of this many characters.
constexpr std::size_t NoticePiece = std::size_t{1} << 18;

// The most bytes a selection offers other programs (the X selection).
constexpr std::size_t XSelectionBytes = std::size_t{16} << 20;

// Rows longer than this are not measured whole to know how wide the widest
// row is: their bytes are counted at the widest byte's width.
constexpr std::size_t MeasuredRowBytes = std::size_t{1} << 16;

// The characters of `text` a key or an input method types: those with a
// Latin-1 byte, but for control characters.
std::string TypedBytes(const QString& text)
{
    std::string bytes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= 0xFF && !TMemoFont::IsMark(static_cast<unsigned char>(u)))
            bytes += static_cast<char>(u);
    }
    return bytes;
}

double Pixels(std::int64_t units)
{
    return static_cast<double>(units) / Advances::Unit;
}

} // namespace

TMemo::TMemo(Wrapping wrapping, QWidget* parent) : QAbstractScrollArea(parent), wrapping_(wrapping)
{
    model_.AddListener(this);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(false);
    // The scroll bars stay, so the width the text wraps at does not change
    // with the amount of text.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(wrapping_ == Wrapping::Words ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);

    const int flash = QApplication::cursorFlashTime();
    blink_.setInterval(flash > 0 ? flash / 2 : 0);
    connect(&blink_, &QTimer::timeout, this, [this] { ShowCaret(!caretShown_); });
    layout_.setInterval(0);
    connect(&layout_, &QTimer::timeout, this, &TMemo::LayOutWhileIdle);
    xSelection_.setSingleShot(true);
    xSelection_.setInterval(0);
    connect(&xSelection_, &QTimer::timeout, this, &TMemo::OfferXSelection);
    autoScroll_.setInterval(50);
    connect(&autoScroll_, &QTimer::timeout, this, [this] {
        QMouseEvent move(QEvent::MouseMove, dragPoint_, viewport()->mapToGlobal(dragPoint_), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        mouseMoveEvent(&move);
    });
    ApplyFont();
}

TMemo::~TMemo()
{
    model_.RemoveListener(this);
}

// Text -------------------------------------------------------------------------

void TMemo::SetText(std::string text, const Step& step)
{
    // Nothing else edits the memo while its new lines are counted with events
    // handled between the pieces. The change of the whole text puts the
    // caret, the selection and the top row at the start (TextChanged).
    {
        const Hold hold(*this);
        model_.SetText(std::move(text), step);
    }
    caret_ = {};
    stickyX_ = -1;
    xOffset_ = 0;
    AfterEdit();
}

std::size_t TMemo::LineCount(const Step& step)
{
    model_.CompleteLayout(step);
    return model_.DisplayLines();
}

std::string_view TMemo::Line(std::size_t j, const Step& step)
{
    model_.CompleteLayout(step);
    return model_.DisplayLine(j);
}

LineList TMemo::Lines()
{
    LineList lines;
    ReadLines(0, LineCount(), lines);
    return lines;
}

void TMemo::ReadLines(std::size_t first, std::size_t count, LineList& lines, const Step& step)
{
    model_.CompleteLayout(step);
    model_.ReadDisplayLines(first, count, lines);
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
    ++appending_;
    appendStart_ = model_.Size();
}

void TMemo::AppendBatch(const LineList& lines)
{
    // The memo follows once the append ends (EndAppend).
    model_.AppendLines(lines);
}

void TMemo::EndAppend()
{
    model_.EndAppend();
    --appending_;
    if (QAccessible::isActive() && model_.Size() > appendStart_)
        notices_.push_back({appendStart_, {}, {}, model_.Size() - appendStart_});
    AfterEdit();
}

void TMemo::CancelAppend()
{
    // Taken back before anyone heard of it: nothing to tell.
    model_.CancelAppend();
    --appending_;
    AfterEdit();
}

void TMemo::MakeRoom(std::size_t bytes, const Step& step)
{
    model_.Reserve(bytes, step);
}

void TMemo::SelectLine(std::size_t j)
{
    if (j >= LineCount())
        return;
    const TextModel::Row row = model_.RowAt(j);
    anchor_ = row.start;
    caret_ = {row.end, !row.lastPiece};
    ScrollToShow(row.start, row.end);
    AfterEdit();
}

// Caret and selection --------------------------------------------------------------

void TMemo::SetSelection(std::size_t anchor, std::size_t caret)
{
    anchor_ = std::min(anchor, model_.Size());
    caret_ = {std::min(caret, model_.Size()), false};
    stickyX_ = -1;
    model_.StopJoining();
    EnsureCaretVisible();
    SetXSelection();
    AfterEdit();
}

QString TMemo::selectedText() const
{
    return Latin1Text(model_.Copy(SelectionStart(), SelectionEnd() - SelectionStart()));
}

void TMemo::ReplaceSelection(std::string_view bytes)
{
    Edit(SelectionStart(), SelectionEnd() - SelectionStart(), bytes, EditKind::Typing);
}

void TMemo::Replace(std::size_t pos, std::size_t length, std::string_view bytes)
{
    pos = std::min(pos, model_.Size());
    Edit(pos, std::min(length, model_.Size() - pos), bytes, EditKind::Other);
}

void TMemo::Edit(std::size_t pos, std::size_t length, std::string_view bytes, EditKind kind)
{
    if (busy_)
        return;
    model_.Replace(pos, length, bytes, kind);
    caret_ = {pos + bytes.size(), false};
    anchor_ = caret_.pos;
    stickyX_ = -1;
    EnsureCaretVisible();
    AfterEdit();
}

void TMemo::undo()
{
    if (!busy_)
        PlaceCaretAfter(model_.Undo());
}

void TMemo::redo()
{
    if (!busy_)
        PlaceCaretAfter(model_.Redo());
}

void TMemo::PlaceCaretAfter(std::optional<std::size_t> change)
{
    if (change) {
        caret_ = {*change, false};
        anchor_ = *change;
        EnsureCaretVisible();
    }
    AfterEdit();
}

void TMemo::cut()
{
    if (!hasSelectedText() || busy_)
        return;
    copy();
    DeleteSelection();
}

void TMemo::copy()
{
    if (hasSelectedText())
        QApplication::clipboard()->setText(selectedText());
}

void TMemo::paste()
{
    ReplaceSelection(FromClipboardText(QApplication::clipboard()->text()));
}

void TMemo::selectAll()
{
    anchor_ = 0;
    caret_ = {model_.Size(), false};
    SetXSelection();
    AfterEdit();
}

void TMemo::DeleteSelection()
{
    if (hasSelectedText())
        Edit(SelectionStart(), SelectionEnd() - SelectionStart(), {}, EditKind::Other);
}

std::string TMemo::FromClipboardText(const QString& text) const
{
    // Characters are bytes of Latin-1; one that has none comes in as "?", as
    // in an 8-bit text box. A lone CR or LF comes in as CR LF, as Enter
    // types it.
    const std::string bytes = Latin1Bytes(text);
    // Every line break as CR LF.
    std::string text8;
    text8.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (const std::size_t lineBreak = LineBreakLength(bytes, i); lineBreak != 0) {
            text8 += "\r\n";
            i += lineBreak;
        } else {
            text8 += bytes[i++];
        }
    }
    return text8;
}

void TMemo::SetXSelection()
{
    // Once the selection has settled; a selection of megabytes is not made
    // into text for it.
    if (!xSelection_.isActive())
        xSelection_.start();
}

void TMemo::OfferXSelection()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection() && SelectionEnd() - SelectionStart() <= XSelectionBytes)
        clipboard->setText(selectedText(), QClipboard::Selection);
}

// What an edit changes ---------------------------------------------------------

void TMemo::TextChanged(const TextChange& change)
{
    // A place after the change moves with the text; a place inside what
    // was removed goes to where it was; bytes put in right at a place go
    // after it.
    const auto follow = [&](std::size_t& pos) {
        if (change.whole)
            pos = 0;
        else if (pos > change.pos && pos >= change.pos + change.removed)
            pos = pos - change.removed + change.inserted;
        else if (pos > change.pos)
            pos = change.pos;
    };
    follow(caret_.pos);
    follow(anchor_);
    follow(topPos_);
    if (change.whole)
        widest_ = 0;
    changed_ = true;
    if (!model_.LayoutDone())
        layout_.start();
    if (appending_ == 0 && QAccessible::isActive()) {
        // Bytes an earlier change of the same edit put in move with this one.
        for (Notice& earlier : notices_)
            follow(earlier.pos);
        Notice notice{change.pos, {}, {}, change.inserted};
        if (change.whole) {
            notice.replaced = change.removedBytes;
        } else {
            notice.removed.assign(change.removedBytes[0]);
            notice.removed.append(change.removedBytes[1]);
        }
        notices_.push_back(std::move(notice));
    }
}

void TMemo::AfterEdit()
{
    caret_.pos = std::min(caret_.pos, model_.Size());
    anchor_ = std::min(anchor_, model_.Size());
    UpdateScrollBars();
    viewport()->update();
    ShowCaret(true);
    if (std::exchange(changed_, false)) {
        emit textChanged();
        const std::size_t rows = model_.Rows();
        if (std::exchange(rowsBefore_, rows) != rows)
            emit linesChanged();
    }
    SendNotices();
    NoticeCaret();
}

void TMemo::SendNotices()
{
    // In pieces, with the window's events handled between them, so a big
    // text does not hold the window while it goes out; nothing edits the
    // memo meanwhile.
    if (sendingNotices_ || notices_.empty())
        return;
    sendingNotices_ = true;
    const Hold hold(*this);
    // The memo lays out its rows when the window has nothing else to do,
    // not while its notices go out.
    const bool layingOut = layout_.isActive();
    layout_.stop();
    bool first = true;
    const auto between = [&] {
        if (!std::exchange(first, false))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const auto removedPieces = [&](std::size_t at, std::string_view text) {
        for (std::size_t done = 0; done < text.size(); done += NoticePiece) {
            between();
            QAccessibleTextRemoveEvent event(this, static_cast<int>(at), Latin1Text(text.substr(done, NoticePiece)));
            QAccessible::updateAccessibility(&event);
        }
    };
    while (!notices_.empty()) {
        const Notice notice = std::move(notices_.front());
        notices_.erase(notices_.begin());
        removedPieces(notice.pos, notice.removed);
        for (const std::string_view part : notice.replaced)
            removedPieces(notice.pos, part);
        for (std::size_t done = 0; done < notice.inserted; done += NoticePiece) {
            between();
            const std::size_t at = notice.pos + done;
            const std::string piece = model_.Copy(at, std::min(NoticePiece, notice.inserted - done));
            QAccessibleTextInsertEvent event(this, static_cast<int>(at), Latin1Text(piece));
            QAccessible::updateAccessibility(&event);
        }
    }
    if (layingOut && !model_.LayoutDone())
        layout_.start();
    sendingNotices_ = false;
}

void TMemo::NoticeCaret()
{
    if (!QAccessible::isActive())
        return;
    if (caret_.pos != noticedCaret_) {
        noticedCaret_ = caret_.pos;
        QAccessibleTextCursorEvent event(this, static_cast<int>(caret_.pos));
        QAccessible::updateAccessibility(&event);
    }
    const std::pair selection{SelectionStart(), SelectionEnd()};
    if (selection != noticedSelection_) {
        noticedSelection_ = selection;
        QAccessibleTextSelectionEvent event(this, static_cast<int>(selection.first), static_cast<int>(selection.second));
        QAccessible::updateAccessibility(&event);
    }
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
    widest_ = 0;
    layout_.start();
    UpdateScrollBars();
    viewport()->update();
}

void TMemo::LayOutWhileIdle()
{
    QElapsedTimer slice;
    slice.start();
    bool done = false;
    do
        done = model_.AdvanceLayout(IdleLayoutBytes);
    while (!done && slice.elapsed() < IdleLayoutMs);
    if (done)
        layout_.stop();
    UpdateScrollBars();
    viewport()->update();
}

void TMemo::LayOutShown(std::size_t pos) const
{
    if (model_.LayoutDone())
        return;
    // Two pages of rows past the place, at the most bytes a row holds.
    const std::size_t page = LinesOnScreen() * model_.Layout().MostBytesPerRow();
    model_.LayOutThrough(std::max(pos, topPos_) + 2 * page);
}

std::size_t TMemo::TopRow() const
{
    return model_.RowOf(topPos_);
}

std::size_t TMemo::firstVisibleLine() const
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
        const int widest = static_cast<int>(std::min<std::int64_t>(std::ceil(Pixels(widest_)) + 2 * SideMargin, INT_MAX));
        across->setRange(0, std::max(0, widest - width));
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
        SetTopRow(static_cast<std::size_t>(verticalScrollBar()->value()));
        xOffset_ = wrapping_ == Wrapping::None ? horizontalScrollBar()->value() : 0;
    }
    viewport()->update();
}

void TMemo::ScrollToShow(std::size_t from, std::size_t to)
{
    LayOutShown(to);
    const std::size_t first = model_.RowOf(from);
    const std::size_t last = std::max(first, model_.RowOf(to, true));
    const std::size_t top = TopRow();
    const std::size_t shown = LinesOnScreen();
    if (first < top)
        SetTopRow(first);
    else if (last >= top + shown)
        SetTopRow(std::min(first, last - shown + 1));
    if (wrapping_ == Wrapping::None) {
        const auto x = static_cast<int>(Pixels(CaretMoves::XOf(model_, {from, false})));
        const int width = viewport()->width() - 2 * SideMargin;
        if (x < xOffset_ || x > xOffset_ + width) {
            widest_ = std::max<std::int64_t>(widest_, std::int64_t{x + width} * Advances::Unit);
            xOffset_ = std::max(0, x - width / 2);
            UpdateScrollBars();
        }
    }
}

void TMemo::EnsureCaretVisible()
{
    ScrollToShow(caret_.pos, caret_.pos);
}

// Looks --------------------------------------------------------------------------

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

std::size_t TMemo::PlaceAt(const QPoint& point, bool* atRowEnd) const
{
    LayOutShown(topPos_);
    const int row = (point.y() - TopMargin) / font_->RowHeight() - (point.y() < TopMargin ? 1 : 0);
    const auto target = static_cast<long long>(TopRow()) + row;
    const auto last = static_cast<long long>(model_.Rows()) - 1;
    const auto x = static_cast<std::int64_t>(point.x() - SideMargin + xOffset_) * Advances::Unit;
    const CaretMoves::Caret caret
        = CaretMoves::AtX(model_, static_cast<std::size_t>(std::clamp(target, 0LL, last)), x);
    if (atRowEnd != nullptr)
        *atRowEnd = caret.atRowEnd;
    return caret.pos;
}

std::size_t TMemo::PositionAt(const QPoint& point) const
{
    return PlaceAt(point, nullptr);
}

QRect TMemo::CaretRect() const
{
    // Where paintEvent draws it: at the end of a row the caret stands there,
    // not at the start of the next one.
    LayOutShown(caret_.pos);
    const std::size_t row = CaretMoves::RowOf(model_, caret_);
    const auto y = TopMargin + (static_cast<long long>(row) - static_cast<long long>(TopRow())) * font_->RowHeight();
    const double x = SideMargin - xOffset_ + Pixels(CaretMoves::XOf(model_, caret_));
    return QRect(static_cast<int>(std::floor(x)), static_cast<int>(y), 1, font_->RowHeight());
}

void TMemo::ShowCaret(bool on)
{
    caretShown_ = on;
    if (on && hasFocus() && blink_.interval() > 0)
        blink_.start();
    viewport()->update(CaretRect().adjusted(-2, 0, 2, 0));
}

void TMemo::paintEvent(QPaintEvent* e)
{
    LayOutShown(caret_.pos);
    QPainter painter(viewport());
    const QRect area = e->rect();
    painter.fillRect(area, palette().base());
    const int height = font_->RowHeight();
    const double left = SideMargin - xOffset_;
    const double right = viewport()->width();
    const std::size_t selStart = SelectionStart();
    const std::size_t selEnd = SelectionEnd();
    const QColor text = palette().color(QPalette::Text);
    const QColor selectedText = palette().color(QPalette::HighlightedText);
    const Advances& widths = font_->Widths();
    const std::size_t rows = model_.Rows();
    std::int64_t widest = widest_;

    std::size_t rowNumber = TopRow();
    TextModel::Row row = model_.RowAt(rowNumber);
    for (int y = TopMargin; y < viewport()->height() && rowNumber < rows;
         y += height, ++rowNumber, row = model_.NextRow(row)) {
        if (y + height <= area.top())
            continue;
        if (y > area.bottom())
            break;
        const TextBuffer::Pieces pieces = model_.Range(row.start, row.end - row.start);
        const QPointF origin(left, y + font_->Ascent());
        std::int64_t x = 0;
        for (const std::string_view piece : pieces)
            x = font_->Draw(painter, origin, x, piece, area.left(), right, text);
        if (wrapping_ == Wrapping::None) {
            const std::size_t bytes = row.end - row.start;
            widest = std::max(widest, bytes <= MeasuredRowBytes
                    ? CaretMoves::XOf(model_, {row.end, false})
                    : static_cast<std::int64_t>(bytes) * widths.Widest());
        }
        // The selection: its part of this row, and a little more when it
        // takes the line break too; drawn again in the selected colours.
        if (selStart < selEnd && selStart <= row.end && selEnd >= row.start) {
            const std::int64_t from = selStart <= row.start ? 0 : CaretMoves::XOf(model_, {selStart, false});
            std::int64_t to = CaretMoves::XOf(model_, {std::min(selEnd, row.end), !row.lastPiece});
            if (selEnd > row.end && row.lastPiece)
                to += widths.Width(to, ' ');
            const QRectF band(left + Pixels(from), y, Pixels(to - from), height);
            painter.fillRect(band, palette().brush(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
            painter.save();
            painter.setClipRect(band);
            std::int64_t again = 0;
            for (const std::string_view piece : pieces)
                again = font_->Draw(painter, origin, again, piece, band.left(), band.right(), selectedText);
            painter.restore();
        }
    }
    if (wrapping_ == Wrapping::None && widest > widest_) {
        widest_ = widest;
        QTimer::singleShot(0, this, &TMemo::UpdateScrollBars);
    }
    if (hasFocus() && caretShown_ && !busy_) {
        const std::size_t caretRow = CaretMoves::RowOf(model_, caret_);
        const auto y = TopMargin + (static_cast<long long>(caretRow) - static_cast<long long>(TopRow())) * height;
        const double x = left + Pixels(CaretMoves::XOf(model_, caret_));
        painter.fillRect(QRectF(x, static_cast<double>(y), 1, height), text);
    }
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

// Keys -----------------------------------------------------------------------------

void TMemo::MoveCaret(CaretMoves::Caret caret, bool select, bool keepX)
{
    if (!keepX)
        stickyX_ = -1;
    caret_ = caret;
    if (!select)
        anchor_ = caret.pos;
    model_.StopJoining();
    EnsureCaretVisible();
    if (select)
        SetXSelection();
    AfterEdit();
}

bool TMemo::MoveByKey(QKeyEvent* e)
{
    LayOutShown(caret_.pos);
    using Key = QKeySequence::StandardKey;
    const auto is = [e](Key move, Key select, bool& selecting) {
        if (e->matches(move)) {
            selecting = false;
            return true;
        }
        if (e->matches(select)) {
            selecting = true;
            return true;
        }
        return false;
    };
    bool select = false;
    const auto vertical = [&](std::ptrdiff_t rows) {
        if (stickyX_ < 0)
            stickyX_ = CaretMoves::XOf(model_, caret_);
        MoveCaret(CaretMoves::RowsAway(model_, caret_, stickyX_, rows), select, true);
    };
    const auto page = static_cast<std::ptrdiff_t>(LinesOnScreen());
    if (is(Key::MoveToNextChar, Key::SelectNextChar, select)) {
        const std::size_t to = !select && hasSelectedText() ? SelectionEnd() : CaretMoves::NextCharacter(model_, caret_.pos);
        MoveCaret({to, false}, select);
    } else if (is(Key::MoveToPreviousChar, Key::SelectPreviousChar, select)) {
        const std::size_t to
            = !select && hasSelectedText() ? SelectionStart() : CaretMoves::PreviousCharacter(model_, caret_.pos);
        MoveCaret({to, false}, select);
    } else if (is(Key::MoveToNextWord, Key::SelectNextWord, select)) {
        MoveCaret({CaretMoves::NextWord(model_, caret_.pos), false}, select);
    } else if (is(Key::MoveToPreviousWord, Key::SelectPreviousWord, select)) {
        MoveCaret({CaretMoves::PreviousWord(model_, caret_.pos), false}, select);
    } else if (is(Key::MoveToNextLine, Key::SelectNextLine, select)) {
        vertical(1);
    } else if (is(Key::MoveToPreviousLine, Key::SelectPreviousLine, select)) {
        vertical(-1);
    } else if (is(Key::MoveToNextPage, Key::SelectNextPage, select)) {
        SetTopRow(TopRow() + LinesOnScreen());
        vertical(page);
    } else if (is(Key::MoveToPreviousPage, Key::SelectPreviousPage, select)) {
        const std::size_t top = TopRow();
        SetTopRow(top > LinesOnScreen() ? top - LinesOnScreen() : 0);
        vertical(-page);
    } else if (is(Key::MoveToStartOfLine, Key::SelectStartOfLine, select)
        || is(Key::MoveToStartOfBlock, Key::SelectStartOfBlock, select)) {
        MoveCaret(CaretMoves::RowStart(model_, caret_), select);
    } else if (is(Key::MoveToEndOfLine, Key::SelectEndOfLine, select)
        || is(Key::MoveToEndOfBlock, Key::SelectEndOfBlock, select)) {
        MoveCaret(CaretMoves::RowEnd(model_, caret_), select);
    } else if (is(Key::MoveToStartOfDocument, Key::SelectStartOfDocument, select)) {
        MoveCaret({0, false}, select);
    } else if (is(Key::MoveToEndOfDocument, Key::SelectEndOfDocument, select)) {
        MoveCaret({model_.Size(), false}, select);
    } else {
        return false;
    }
    return true;
}

bool TMemo::HandleKey(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int key = e->key();
    const bool ctrl = mods == Qt::ControlModifier;
    const bool shift = mods == Qt::ShiftModifier;
    if (e->matches(QKeySequence::Undo)) {
        undo();
    } else if (e->matches(QKeySequence::Redo) || (ctrl && key == Qt::Key_Y)
        || (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_Z)) {
        redo();
    } else if (e->matches(QKeySequence::Copy) || (ctrl && key == Qt::Key_Insert)) {
        copy();
    } else if (e->matches(QKeySequence::Cut) || (shift && key == Qt::Key_Delete)) {
        cut();
    } else if (e->matches(QKeySequence::Paste) || (shift && key == Qt::Key_Insert)) {
        paste();
    } else if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (MoveByKey(e)) {
    } else if (e->matches(QKeySequence::DeleteStartOfWord)) {
        if (hasSelectedText())
            DeleteSelection();
        else
        {
            const std::size_t from = CaretMoves::PreviousWord(model_, caret_.pos);
            Edit(from, caret_.pos - from, {}, EditKind::Other);
        }
    } else if (e->matches(QKeySequence::DeleteEndOfWord)) {
        if (hasSelectedText())
            DeleteSelection();
        else
            Edit(caret_.pos, CaretMoves::NextWord(model_, caret_.pos) - caret_.pos, {}, EditKind::Other);
    } else if (key == Qt::Key_Backspace && (mods == Qt::NoModifier || shift)) {
        if (hasSelectedText()) {
            DeleteSelection();
        } else if (caret_.pos > 0) {
            const std::size_t from = CaretMoves::PreviousCharacter(model_, caret_.pos);
            Edit(from, caret_.pos - from, {}, EditKind::Backspace);
        }
    } else if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        if (hasSelectedText())
            DeleteSelection();
        else if (caret_.pos < model_.Size())
            Edit(caret_.pos, CaretMoves::NextCharacter(model_, caret_.pos) - caret_.pos, {}, EditKind::Delete);
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (mods == Qt::NoModifier || shift)) {
        ReplaceSelection("\r\n");
    } else {
        const std::string bytes = TypedBytes(e->text());
        if (bytes.empty() || (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        ReplaceSelection(bytes);
    }
    return true;
}

void TMemo::keyPressEvent(QKeyEvent* e)
{
    if (busy_) {
        e->accept();
        return;
    }
    if (HandleKey(e))
        e->accept();
    else
        QAbstractScrollArea::keyPressEvent(e);
}

void TMemo::inputMethodEvent(QInputMethodEvent* e)
{
    if (!busy_ && !e->commitString().isEmpty()) {
        if (const std::string bytes = TypedBytes(e->commitString()); !bytes.empty())
            ReplaceSelection(bytes);
    }
    e->accept();
}

QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const TextModel::Row row = model_.RowAt(CaretMoves::RowOf(model_, caret_));
    switch (query) {
    case Qt::ImEnabled:
        return !busy_;
    case Qt::ImCursorRectangle:
        return CaretRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return static_cast<int>(caret_.pos - row.start);
    case Qt::ImAnchorPosition:
        return static_cast<int>(std::clamp(anchor_, row.start, row.end) - row.start);
    case Qt::ImSurroundingText:
        return Latin1Text(model_.Copy(row.start, std::min(row.end - row.start, TextModel::LineLimit)));
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// Mouse --------------------------------------------------------------------------------

void TMemo::mousePressEvent(QMouseEvent* e)
{
    if (busy_)
        return;
    const QPoint point = e->position().toPoint();
    if (e->button() == Qt::MiddleButton) {
        QClipboard* clipboard = QApplication::clipboard();
        if (clipboard->supportsSelection()) {
            const std::size_t at = PositionAt(point);
            anchor_ = at;
            caret_ = {at, false};
            ReplaceSelection(FromClipboardText(clipboard->text(QClipboard::Selection)));
        }
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    // A press soon after a double click near the same place is the third.
    const bool third = clicks_ == 2 && lastClick_.isValid()
        && lastClick_.elapsed() < QApplication::doubleClickInterval()
        && (point - lastClickPoint_).manhattanLength() < QApplication::startDragDistance();
    clicks_ = third ? 3 : 1;
    lastClick_.start();
    lastClickPoint_ = point;
    bool atRowEnd = false;
    const std::size_t at = PlaceAt(point, &atRowEnd);
    dragging_ = true;
    dragPoint_ = point;
    if (clicks_ == 3) {
        SelectUnit(at);
        return;
    }
    clickUnit_ = {at, at};
    MoveCaret({at, atRowEnd}, (e->modifiers() & Qt::ShiftModifier) != 0);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (busy_ || e->button() != Qt::LeftButton)
        return;
    const QPoint point = e->position().toPoint();
    clicks_ = 2;
    lastClick_.start();
    lastClickPoint_ = point;
    dragging_ = true;
    SelectUnit(PositionAt(point));
}

std::pair<std::size_t, std::size_t> TMemo::UnitAt(std::size_t pos) const
{
    return clicks_ == 2 ? CaretMoves::WordAt(model_, pos) : CaretMoves::LineAt(model_, pos);
}

void TMemo::SelectUnit(std::size_t pos)
{
    clickUnit_ = UnitAt(pos);
    anchor_ = clickUnit_.first;
    MoveCaret({clickUnit_.second, false}, true);
}

void TMemo::mouseMoveEvent(QMouseEvent* e)
{
    if (!dragging_ || busy_)
        return;
    const QPoint point = e->position().toPoint();
    dragPoint_ = point;
    // Past the top or the bottom the memo scrolls toward the pointer.
    if (point.y() < 0 || point.y() >= viewport()->height()) {
        if (!autoScroll_.isActive())
            autoScroll_.start();
        const std::size_t top = TopRow();
        SetTopRow(point.y() < 0 ? (top > 0 ? top - 1 : 0) : top + 1);
    } else {
        autoScroll_.stop();
    }
    bool atRowEnd = false;
    const std::size_t at = PlaceAt(point, &atRowEnd);
    if (clicks_ == 1) {
        MoveCaret({at, atRowEnd}, true);
        return;
    }
    // By whole words or lines from the one first clicked.
    const auto unit = UnitAt(at);
    if (unit.first < clickUnit_.first) {
        anchor_ = clickUnit_.second;
        MoveCaret({unit.first, false}, true);
    } else {
        anchor_ = clickUnit_.first;
        MoveCaret({std::max(unit.second, clickUnit_.second), false}, true);
    }
}

void TMemo::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        dragging_ = false;
        autoScroll_.stop();
        SetXSelection();
    }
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
    QMenu menu(this);
    const auto add = [&](const QString& text, const QKeySequence& keys, bool enabled, auto slot) {
        QAction* action = menu.addAction(text, this, slot);
        action->setShortcut(keys);
        action->setEnabled(enabled && !busy_);
    };
    add(QStringLiteral("&Undo"), QKeySequence::Undo, model_.CanUndo(), &TMemo::undo);
    add(QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), model_.CanRedo(), &TMemo::redo);
    menu.addSeparator();
    add(QStringLiteral("Cu&t"), QKeySequence::Cut, hasSelectedText(), &TMemo::cut);
    add(QStringLiteral("&Copy"), QKeySequence::Copy, hasSelectedText(), &TMemo::copy);
    add(QStringLiteral("&Paste"), QKeySequence::Paste, !QApplication::clipboard()->text().isEmpty(),
        &TMemo::paste);
    add(QStringLiteral("Delete"), QKeySequence::Delete, hasSelectedText(), &TMemo::DeleteSelection);
    menu.addSeparator();
    add(QStringLiteral("Select &All"), QKeySequence::SelectAll, model_.Size() > 0, &TMemo::selectAll);
    menu.exec(e->globalPos());
}

} // namespace bytrow

// The meta-object code of the class, compiled here rather than on its own.
#include "moc_TMemo.cpp"
