#pragma once

#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QStringList>

namespace bytrow::test {

// What a modal message box showed while a click ran.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat textFormat = Qt::AutoText;
    Qt::WindowModality modality = Qt::NonModal;
    QStringList buttons;
    QRect frame;  // the box on the screen
    QRect screen; // the screen's available area
    bool memo1HasSelection = false;
};

} // namespace bytrow::test
