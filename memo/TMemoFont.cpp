/*
 * Measures a font once and draws a memo's bytes from those measurements. The constructor settles
 * on one face and fills two tables indexed by byte, advance widths and glyph indexes, along with
 * the row metrics and a smaller font for the boxes. Draw steps through the bytes by the same
 * widths, paints each box as it meets it and gathers the other glyphs into one run, painted last.
 */
#include "memo/TMemoFont.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QColor>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace bytrow {

namespace {

// Space around the digits of a box, in pixels.
constexpr double MarkPadding = 2;

std::int32_t InUnits(double pixels)
{
    // Rounds to the nearest whole unit: at 64 units to the pixel, 7.3 pixels make 467.2 and are
    // kept as 467.
    return static_cast<std::int32_t>(std::lround(pixels * Advances::Unit));
}

} // namespace

TMemoFont::TMemoFont(const QFont& font) : font_(font), family_(QFontInfo(font).family())
{
    // The face the system really gives, so the glyphs come from the very
    // face the widths are measured in.
    font_.setFamilies({family_});
    raw_ = QRawFont::fromFont(font_);
    const QFontMetricsF metrics(font_);
    rowHeight_ = static_cast<int>(std::ceil(metrics.lineSpacing()));
    ascent_ = static_cast<int>(std::ceil(metrics.ascent()));

    markFont_ = font_;
    // Six tenths of the text height, but at least 6 pixels: a height of 20 gives 12, while a
    // height of 8 gives 5 and is raised to 6.
    markFont_.setPixelSize(std::max(6, static_cast<int>(std::lround(metrics.height() * 0.6))));
    const QFontMetricsF markMetrics(markFont_);
    double digits = 0;
    for (const char digit : std::string_view("0123456789ABCDEF"))
        digits = std::max(digits, markMetrics.horizontalAdvance(QLatin1Char(digit)));
    // Sized by the widest digit, so all boxes are equally wide: 7-pixel digits give 14 + 4 + 1 =
    // 19. Draw takes the last pixel off again as the gap between neighbouring boxes.
    const double markWidth = 2 * digits + 2 * MarkPadding + 1;

    std::array<std::int32_t, 256> widths{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        if (IsMark(byte)) {
            // A tab comes through here too, since 0x09 counts as a mark; its entry is replaced
            // after the loop, before the table is used.
            widths[b] = InUnits(markWidth);
            continue;
        }
        const QChar character(static_cast<char16_t>(b));
        const QList<quint32> glyph = raw_.glyphIndexesForString(QString(character));
        glyphs_[b] = glyph.isEmpty() ? 0 : glyph.front();
        // A character the face draws with no width (a soft hyphen in some
        // faces) still takes a hyphen's room: no byte is hidden.
        const double advance = metrics.horizontalAdvance(character);
        widths[b] = InUnits(advance > 0.5 ? advance : metrics.horizontalAdvance(QLatin1Char('-')));
        if (b == 0xAD && advance <= 0.5)
            glyphs_[b] = raw_.glyphIndexesForString(QStringLiteral("-")).value(0);
    }
    // A tab stops every eight spaces.
    widths['\t'] = 8 * InUnits(metrics.horizontalAdvance(QLatin1Char(' ')));
    advances_ = Advances(widths);
}

std::int64_t TMemoFont::Draw(QPainter& painter, const QPointF& origin, std::int64_t x, std::string_view bytes,
    double left, double right, const QColor& text) const
{
    std::vector<quint32> glyphs;
    std::vector<QPointF> places;
    glyphs.reserve(bytes.size());
    places.reserve(bytes.size());
    const auto pixels = [](std::int64_t units) { return static_cast<double>(units) / Advances::Unit; };
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const std::int64_t next = advances_.Next(x, byte);
        const double from = origin.x() + pixels(x);
        const double to = origin.x() + pixels(next);
        // Later bytes start no further left, so the rest can be skipped. The value returned is
        // then where this byte would start, not the end of the whole string.
        if (from > right)
            break;
        if (to >= left && byte != ' ' && byte != '\t') {
            if (IsMark(byte)) {
                const QRectF box(from + 0.5, origin.y() - ascent_ + 1.5, to - from - 1, rowHeight_ - 3);
                QColor fill = text;
                fill.setAlphaF(0.15f);
                painter.fillRect(box, fill);
                painter.save();
                painter.setFont(markFont_);
                painter.setPen(text);
                static const char Digits[] = "0123456789ABCDEF";
                const QString hex = QString(QLatin1Char(Digits[byte >> 4])) + QLatin1Char(Digits[byte & 0x0F]);
                painter.drawText(box, Qt::AlignCenter, hex);
                painter.restore();
            } else {
                glyphs.push_back(glyphs_[byte]);
                places.emplace_back(from, origin.y());
            }
        }
        x = next;
    }
    if (!glyphs.empty()) {
        QGlyphRun run;
        run.setRawFont(raw_);
        // The run refers to the two vectors without copying them, so they must stay alive and
        // unchanged until drawGlyphRun is done. The places already include the origin, hence the
        // zero offset there.
        run.setRawData(glyphs.data(), places.data(), static_cast<int>(glyphs.size()));
        painter.setPen(text);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    return x;
}

} // namespace bytrow
