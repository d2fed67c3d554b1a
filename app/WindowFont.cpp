/*
 * Picks the program's font from the faces Qt reports as scalable, kept in order of preference.
 */
#include "app/WindowFont.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace bytrow {

QFont WindowFont()
{
    const QStringList faces{QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
        QStringLiteral("DejaVu Sans")};
    QStringList scaling;
    for (const QString& face : faces) {
        if (QFontDatabase::isScalable(face))
            scaling << face;
    }
    QFont font;
    // With no scalable face the whole list goes in, leaving the match to Qt.
    font.setFamilies(scaling.isEmpty() ? faces : scaling);
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace bytrow
