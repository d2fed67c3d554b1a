#include <memory>

#include <QApplication>
#include <QColor>
#include <QCommonStyle>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QStyleOptionComplex>

#include <gtest/gtest.h>

#include "app/ScrollBarStyle.h"

namespace bytrow::test {

namespace {

// A base style that paints a scroll bar's top quarter red and leaves the rest
// as it finds it, as a style that rounds its parts apart leaves a row.
class TopQuarterStyle : public QCommonStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override
    {
        if (control != CC_ScrollBar) {
            QCommonStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QRect top = option->rect;
        top.setHeight(option->rect.height() / 4);
        painter->fillRect(top, Qt::red);
    }
};

// What the base style leaves of a scroll bar shows the window's colour, and
// what it paints stays on top.
TEST(ScrollBarStyle, FillsWhatTheBaseStyleLeavesWithTheWindowColour)
{
    auto* base = new TopQuarterStyle;
    ScrollBarStyle style(base);
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(&style);
    QPalette palette = bar.palette();
    const QColor window(0x33, 0x66, 0x99);
    palette.setColor(QPalette::Window, window);
    bar.setPalette(palette);
    bar.resize(17, 100);
    const QImage image = bar.grab().toImage();
    ASSERT_EQ(image.size(), QSize(17, 100));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor expected = y < 25 ? QColor(Qt::red) : window;
            ASSERT_EQ(image.pixelColor(x, y), expected) << "pixel " << x << "," << y;
        }
    }
}

// The program's set-up has put it in front of its style where needed; a
// second time changes nothing.
TEST(ScrollBarStyle, IsInstalledOnce)
{
    QStyle* before = QApplication::style();
    ScrollBarStyle::InstallWhereNeeded();
    EXPECT_EQ(QApplication::style(), before);
}

} // namespace

} // namespace bytrow::test
