#include "app/TMemoMeasure.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include <Qsci/qsciscintillabase.h>

namespace bytrow {

namespace {

// The names the editor draws, in a box, for the control bytes 0x00 to 0x1F.
constexpr const char* kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
    "VT", "FF", "CR", "SO", "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC",
    "FS", "GS", "RS", "US"};

// Room the editor leaves around such a box.
constexpr double kControlPadding = 3;

// A line of at least this many pieces that the editor has not wrapped for
// display yet is worth an off-screen paint to make it do so.
constexpr long kPiecesWorthAPaint = 128;

// The editor keeps the places of a line's characters as single-precision
// numbers of pixels. A point this far left of the text stays left of the
// first character of every row of a line narrower than kRowsLineWidth.
constexpr long kFarLeft = -1'000'000'000;
constexpr std::size_t kRowsLineWidth = std::size_t{1} << 29;

// Where the later pieces of a wrapped line start, from the editor's rows.
// The editor finds the first position of a displayed row from the row's
// number in one step, while finding the row of a position costs it a walk
// over the rows of the line before it: for a line of megabytes, hundreds of
// thousands of pieces, only the first way ends in time. The rows of a line
// are known once the editor has wrapped it for display, as it does for the
// lines it paints; a long line not yet wrapped is painted off screen at the
// top. False, with `later` undefined, when the rows are not known.
bool PieceStartsFromRows(const QsciScintillaBase& editor, std::size_t docLine, std::size_t start, std::size_t end,
    long pieces, std::vector<std::uint32_t>& later)
{
    const auto send = [&](unsigned int message, unsigned long w = 0, long l = 0) {
        return editor.SendScintilla(message, w, l);
    };
    const auto rowOf = [&](std::size_t line) { return send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line); };
    if (rowOf(docLine + 1) - rowOf(docLine) != pieces) {
        if (pieces < kPiecesWorthAPaint || !editor.isVisible()) {
            return false;
        }
        // Scroll the line to the top, paint into an image, scroll back to the
        // same piece of the same line as before.
        const long top = send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        const long topLine = send(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(top));
        const long topPiece = top - rowOf(static_cast<std::size_t>(topLine));
        send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(rowOf(docLine)));
        QImage canvas(editor.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        editor.viewport()->render(&canvas);
        send(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
            static_cast<unsigned long>(rowOf(static_cast<std::size_t>(topLine)) + topPiece));
        if (rowOf(docLine + 1) - rowOf(docLine) != pieces) {
            return false;
        }
    }
    // A point left of the text in a row stands for the row's first position.
    // Not just left of it: at millions of pixels into a long line a place
    // is rounded to several pixels, so that a point 0 would fall on the
    // row's second or third character.
    const long height = std::max(1L, send(QsciScintillaBase::SCI_TEXTHEIGHT, docLine));
    const long first = rowOf(docLine) - send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    later.clear();
    std::size_t previous = start;
    for (long piece = 1; piece < pieces; ++piece) {
        const long y = (first + piece) * height + height / 2;
        const auto at = static_cast<std::size_t>(
            send(QsciScintillaBase::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(kFarLeft), y));
        if (at <= previous || at >= end) {
            return false;
        }
        later.push_back(static_cast<std::uint32_t>(at - start));
        previous = at;
    }
    return true;
}

} // namespace

TMemoMeasure::TMemoMeasure(const QsciScintillaBase& editor) : editor_(editor)
{
}

void TMemoMeasure::MeasureFont(const QFont& drawn)
{
    // Widths a little above what each byte can take, measured with the font
    // the editor now draws with: a line whose bound stays below the wrap
    // width cannot wrap and is not laid out.
    const QFontMetricsF metrics(drawn);
    const double space = metrics.horizontalAdvance(QChar(' '));
    const double wide = std::max(metrics.horizontalAdvance(QChar('W')), metrics.horizontalAdvance(QChar('M')));
    const auto tabWidth = static_cast<double>(editor_.SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH));
    for (int b = 0; b < 256; ++b) {
        double width = metrics.horizontalAdvance(QChar(b));
        if (b == '\t') {
            width = tabWidth * space;
        } else if (b < 0x20) {
            width = metrics.horizontalAdvance(QString::fromLatin1(kControlNames[b])) + kControlPadding;
        } else if (b >= 0x7F && b < 0xA0) {
            // DEL shows as a named box, the C1 controls as whatever the font
            // has for them: allow for a box of four wide letters.
            width = std::max(width, 4 * wide + kControlPadding);
        }
        widths_[b] = static_cast<unsigned>(std::ceil(width)) + 2;
    }
}

std::size_t TMemoMeasure::WrapWidth() const
{
    long width = editor_.viewport()->width() - editor_.SendScintilla(QsciScintillaBase::SCI_GETMARGINLEFT)
        - editor_.SendScintilla(QsciScintillaBase::SCI_GETMARGINRIGHT);
    for (unsigned long margin = 0; margin < Margins; ++margin) {
        width -= editor_.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, margin);
    }
    return static_cast<std::size_t>(std::max(width - 2, 1L));
}

std::vector<std::uint32_t> TMemoMeasure::Pieces(std::string_view line, std::size_t docLine, std::size_t start) const
{
    const std::size_t end = start + line.size();
    std::vector<std::uint32_t> later;
    const long pieces = editor_.SendScintilla(QsciScintillaBase::SCI_WRAPCOUNT, docLine);
    if (pieces <= 1) {
        return later;
    }
    // From the rows when the editor knows them (see PieceStartsFromRows),
    // for a line too wide for that, or if it fails, by a search below.
    std::size_t lineWidth = 0;
    for (const char byte : line) {
        lineWidth += widths_[static_cast<unsigned char>(byte)];
    }
    if (lineWidth < kRowsLineWidth && PieceStartsFromRows(editor_, docLine, start, end, pieces, later)) {
        return later;
    }
    later.clear();

    // The piece a position shows in, from how far below the line's first
    // row the editor puts it. Only differences within this one line are
    // used, so the heights of other lines, which the editor may not have
    // worked out yet, do not matter.
    const long top = editor_.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(start));
    const long height = std::max(1L, editor_.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, docLine));
    const auto pieceAt = [&](std::size_t position) {
        const long y = editor_.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL,
            static_cast<long>(position));
        return static_cast<std::size_t>(std::max(0L, (y - top) / height));
    };

    // Each piece starts at the first position shown in it: search forward
    // from the previous start in growing steps, then halve back.
    std::size_t previous = start;
    std::size_t step = 1;
    for (auto piece = static_cast<std::size_t>(1); piece < static_cast<std::size_t>(pieces); ++piece) {
        std::size_t low = previous;
        std::size_t high = std::min(end, low + step);
        while (high < end && pieceAt(high) < piece) {
            low = high;
            step *= 2;
            high = std::min(end, low + step);
        }
        if (pieceAt(high) < piece) {
            break; // fewer pieces than counted: keep those found
        }
        while (high - low > 1) {
            const std::size_t middle = low + (high - low) / 2;
            (pieceAt(middle) < piece ? low : high) = middle;
        }
        later.push_back(static_cast<std::uint32_t>(high - start));
        step = std::max<std::size_t>(1, (high - previous) / 2);
        previous = high;
    }
    return later;
}

} // namespace bytrow
