/*
 * Paints a backing under scroll bars, then lets the wrapped style draw over it; installed only
 * when the running style is windowsvista.
 */
#include "app/ScrollBarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QStyleOptionComplex>

namespace bytrow {

ScrollBarStyle::ScrollBarStyle(QStyle* base) : QProxyStyle(base)
{
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
    const QWidget* widget) const
{
    if (control == CC_ScrollBar)
        painter->fillRect(option->rect, option->palette.brush(QPalette::Window));
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void ScrollBarStyle::InstallWhereNeeded()
{
    QStyle* style = QApplication::style();
    // Wrapping hands the old style to the proxy before setStyle replaces it, so it lives on as the
    // base that draws.
    if (style != nullptr && style->name().compare(QStringLiteral("windowsvista"), Qt::CaseInsensitive) == 0)
        QApplication::setStyle(new ScrollBarStyle(QApplication::style()));
}

} // namespace bytrow

// The meta-object code of the class, compiled here rather than on its own.
#include "moc_ScrollBarStyle.cpp"
