#include "memo/TMemoPainter.h"

#include <algorithm>
#include <string_view>

#include <QPaintEvent>
#include <QPainter>

#include "memo/TMemo.h"
#include "memo/TMemoEditor.h"
#include "memo/TMemoFont.h"
#include "textmodel/CaretMoves.h"

namespace bytrow {

namespace {

// Rows longer than this are not measured whole to know how wide the widest
// row is: their bytes are counted at the widest byte's width.
constexpr std::size_t MeasuredRowBytes = std::size_t{1} << 16;

double Pixels(std::int64_t units)
{
    return static_cast<double>(units) / Advances::Unit;
}

} // namespace

TMemoPainter::TMemoPainter(TMemo& memo) : memo_(memo)
{
}

std::int64_t TMemoPainter::Paint(QPaintEvent* e) const
{
    const TextModel& model = memo_.Model();
    const TMemoFont& font = memo_.DrawnFont();
    const TMemoEditor& editor = *memo_.editor_;
    QWidget* viewport = memo_.viewport();
    QPainter painter(viewport);
    const QRect area = e->rect();
    const QPalette& palette = memo_.palette();
    painter.fillRect(area, palette.base());
    const int height = font.RowHeight();
    const double left = TMemo::SideMargin - memo_.xOffset_;
    const double right = viewport->width();
    const std::size_t selStart = editor.SelectionStart();
    const std::size_t selEnd = editor.SelectionEnd();
    const QColor text = palette.color(QPalette::Text);
    const QColor selectedText = palette.color(QPalette::HighlightedText);
    const Advances& widths = font.Widths();
    const std::size_t rows = model.Rows();
    std::int64_t widest = 0;

    std::size_t rowNumber = memo_.TopRow();
    TextModel::Row row = model.RowAt(rowNumber);
    for (int y = TMemo::TopMargin; y < viewport->height() && rowNumber < rows;
         y += height, ++rowNumber, row = model.NextRow(row)) {
        if (y + height <= area.top())
            continue;
        if (y > area.bottom())
            break;
        const TextBuffer::Pieces pieces = model.Range(row.start, row.end - row.start);
        const QPointF origin(left, y + font.Ascent());
        std::int64_t x = 0;
        for (const std::string_view piece : pieces)
            x = font.Draw(painter, origin, x, piece, area.left(), right, text);
        if (memo_.Wraps() == TMemo::Wrapping::None) {
            const std::size_t bytes = row.end - row.start;
            widest = std::max(widest,
                bytes <= MeasuredRowBytes ? CaretMoves::XOf(model, {row.end, false})
                                          : static_cast<std::int64_t>(bytes) * widths.Widest());
        }
        // The selection: its part of this row, and a little more when it
        // takes the line break too; drawn again in the selected colours.
        if (selStart < selEnd && selStart <= row.end && selEnd >= row.start) {
            const std::int64_t from = selStart <= row.start ? 0 : CaretMoves::XOf(model, {selStart, false});
            std::int64_t to = CaretMoves::XOf(model, {std::min(selEnd, row.end), !row.lastPiece});
            if (selEnd > row.end && row.lastPiece)
                to += widths.Width(to, ' ');
            const QRectF band(left + Pixels(from), y, Pixels(to - from), height);
            painter.fillRect(band,
                palette.brush(memo_.hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
            painter.save();
            painter.setClipRect(band);
            std::int64_t again = 0;
            for (const std::string_view piece : pieces)
                again = font.Draw(painter, origin, again, piece, band.left(), band.right(), selectedText);
            painter.restore();
        }
    }
    if (memo_.hasFocus() && memo_.caretShown_ && !memo_.Busy()) {
        const CaretMoves::Caret caret = editor.Caret();
        const std::size_t caretRow = CaretMoves::RowOf(model, caret);
        const auto y = TMemo::TopMargin
            + (static_cast<long long>(caretRow) - static_cast<long long>(memo_.TopRow())) * height;
        const double x = left + Pixels(CaretMoves::XOf(model, caret));
        painter.fillRect(QRectF(x, static_cast<double>(y), 1, height), text);
    }
    return widest;
}

} // namespace bytrow
