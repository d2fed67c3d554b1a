#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <QFont>
#include <QRawFont>
#include <QString>

#include "textmodel/Advances.h"

class QColor;
class QPainter;
class QPointF;

namespace bytrow {

// How a memo draws its bytes in a font: one place per byte, at the place the
// advance widths give, so the glyphs, the caret, the selection and the rows
// the commands read all agree. Bytes 0x20 to 0x7E and 0xA0 to 0xFF are their
// Latin-1 characters; every other byte (0x00 to 0x1F, 0x7F to 0x9F) is a
// small box with its two hexadecimal digits, and a tab is blank up to the
// next tab stop.
class TMemoFont {
public:
    explicit TMemoFont(const QFont& font);

    const Advances& Widths() const { return advances_; }
    // The face the system gives for the font, which it is drawn with.
    QString Family() const { return family_; }
    int RowHeight() const { return rowHeight_; }
    int Ascent() const { return ascent_; }

    // Whether `byte` shows as a box of hexadecimal digits.
    static bool IsMark(unsigned char byte) { return byte < 0x20 || (byte >= 0x7F && byte < 0xA0); }

    // Draws `bytes`, a row or a part of one that starts at `x` (64ths of a
    // pixel from the row's start, where the pen stands at `origin`), with
    // its baseline at origin.y(); only what falls between `left` and `right`
    // (pixels, as origin) is drawn. Returns where the pen ends, in 64ths.
    std::int64_t Draw(QPainter& painter, const QPointF& origin, std::int64_t x, std::string_view bytes, double left,
        double right, const QColor& text) const;

private:
    QFont font_;
    QFont markFont_;
    QRawFont raw_;
    QString family_;
    Advances advances_;
    std::array<quint32, 256> glyphs_{};
    int rowHeight_ = 0;
    int ascent_ = 0;
};

} // namespace bytrow
