#include "memo/TMemoPainter.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <QPaintEvent>
#include <QPainter>

#include "memo/TMemo.h"
#include "memo/TMemoEditor.h"
#include "memo/TMemoFont.h"
#include "memo/TMemoView.h"
#include "textmodel/CaretMoves.h"

namespace bytrow {

namespace {

double Pixels(std::int64_t units)
{
    return static_cast<double>(units) / Advances::Unit;
}

} // namespace

TMemoPainter::TMemoPainter(TMemo& memo, const TMemoView& view, const TMemoEditor& editor)
    : memo_(memo)
    , view_(view)
    , editor_(editor)
{
}

void TMemoPainter::Paint(QPaintEvent* e) const
{
    const TextModel& model = memo_.Model();
    const TMemoFont& font = memo_.DrawnFont();
    const TMemoEditor& editor = editor_;
    QWidget* viewport = memo_.viewport();
    QPainter painter(viewport);
    const QRect area = e->rect();
    const QPalette& palette = memo_.palette();
    painter.fillRect(area, palette.base());
    const int height = font.RowHeight();
    const double left = TMemoView::SideMargin - memo_.HorizontalOffset();
    const double right = viewport->width();
    const std::size_t selStart = editor.SelectionStart();
    const std::size_t selEnd = editor.SelectionEnd();
    const QColor text = palette.color(QPalette::Text);
    // The selection's band and its text in the colours of one group: the
    // active one while the memo has the focus, the inactive one otherwise,
    // whether or not its window is active. (The palette's current group
    // follows the window alone: taken for the text, a memo without the focus
    // in an active window drew its selection in the active text colour over
    // the inactive band, white on light grey on Windows.)
    const QPalette::ColorGroup selectionGroup = memo_.hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QBrush selectedBand = palette.brush(selectionGroup, QPalette::Highlight);
    const QColor selectedText = palette.color(selectionGroup, QPalette::HighlightedText);
    const Advances& widths = font.Widths();
    const std::size_t rows = model.Rows();

    std::size_t rowNumber = view_.TopRow();
    TextModel::Row row = model.RowAt(rowNumber);
    for (int y = TMemoView::TopMargin; y < viewport->height() && rowNumber < rows;
         y += height, ++rowNumber, row = model.NextRow(row)) {
        if (y + height <= area.top())
            continue;
        if (y > area.bottom())
            break;
        // Only the bytes in the area: from the one at its left edge (which
        // may stand partly out of it) to the one at its right edge, however
        // long the row.
        const auto units = [&](double pixels) { return static_cast<std::int64_t>(pixels * Advances::Unit); };
        std::size_t first = row.start;
        if (area.left() > left) {
            first = model.PlaceInRow(row, units(area.left() - left));
            first = first > row.start ? first - 1 : first;
        }
        const std::size_t last = std::min(row.end, model.PlaceInRow(row, units(area.right() + 1 - left)) + 1);
        const std::int64_t firstX = model.XInRow(row, first);
        const TextBuffer::Pieces pieces = model.Range(first, last - first);
        const QPointF origin(left, y + font.Ascent());
        std::int64_t x = firstX;
        for (const std::string_view piece : pieces)
            x = font.Draw(painter, origin, x, piece, area.left(), right, text);
        // The selection: its part of this row, and a little more when it
        // takes the line break too; drawn again in the selected colours.
        if (selStart < selEnd && selStart <= row.end && selEnd >= row.start) {
            const std::int64_t from = model.XInRow(row, std::max(selStart, row.start));
            std::int64_t to = model.XInRow(row, std::min(selEnd, row.end));
            if (selEnd > row.end && row.lastPiece)
                to += widths.Width(to, ' ');
            const QRectF band = QRectF(left + Pixels(from), y, Pixels(to - from), height).intersected(QRectF(area));
            if (band.isEmpty())
                continue;
            painter.fillRect(band, selectedBand);
            painter.save();
            painter.setClipRect(band);
            std::int64_t again = firstX;
            for (const std::string_view piece : pieces)
                again = font.Draw(painter, origin, again, piece, band.left(), band.right(), selectedText);
            painter.restore();
        }
    }
    // Where a drop would put the text, while a drag is over the memo;
    // otherwise the caret, blinking where the memo has the focus.
    const std::optional<CaretMoves::Caret> drop = editor.DropPlace();
    if (drop || (memo_.hasFocus() && view_.CaretBlinkShown() && !memo_.Busy())) {
        const CaretMoves::Caret caret = drop.value_or(editor.Caret());
        const std::size_t caretRow = drop ? CaretMoves::RowOf(model, caret) : view_.CaretRow();
        const auto y = TMemoView::TopMargin
            + (static_cast<long long>(caretRow) - static_cast<long long>(view_.TopRow())) * height;
        const double x = left + Pixels(model.XOf(caret.pos, caret.atRowEnd));
        painter.fillRect(QRectF(x, static_cast<double>(y), TMemoView::CaretWidth, height), text);
    }
}

} // namespace bytrow
