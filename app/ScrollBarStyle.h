#pragma once

#include <QProxyStyle>

namespace bytrow {

// The style the program draws with, but for one thing: a scroll bar's whole
// rectangle is filled with the window's colour before the style draws its
// parts. Qt 6.4's windowsvista style rounds each part (an arrow, the track)
// to the screen's pixels on its own, so at a scale such as 1.25 (120 dots per
// inch) a row between an arrow and the track can fall to neither and stay
// black; filled first, it shows the colour the track has.
class ScrollBarStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Takes `base` over, as QProxyStyle does.
    explicit ScrollBarStyle(QStyle* base);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override;

    // Puts the style in front of the application's own where that rounds its
    // parts apart (the windowsvista style); elsewhere leaves it alone.
    static void InstallWhereNeeded();
};

} // namespace bytrow
