#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "memo/TMemo.h"
#include "tests/support/DesignedPlaces.h"
#include "tests/support/NamedRow.h"

namespace bytrow::test {

namespace {

// Where the focus is while the memo with a selection paints itself.
enum class FocusOn {
    Memo,          // the memo, in the active window
    ButtonBeside,  // another control of the same, active window
    AnotherWindow, // the memo is its window's focus, but another window is active
};

struct SelectionPaintRow : NamedRow {
    FocusOn focus;
    // The group the band and its text are both drawn in.
    QPalette::ColorGroup group;
};

// Colours far apart in every group, so that each pixel tells which group
// and which role it was painted with.
QPalette DistinctPalette()
{
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
        palette.setColor(group, QPalette::Text, QColor(0x00, 0x80, 0x00));
    }
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0x00, 0x00, 0xC0));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    // As the Windows style has it: a light band, and text that shows on it.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0xC0, 0x00, 0x00));
    return palette;
}

int Distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// A memo with a selected line in a shown window beside a button, and a
// second window to make active.
class SelectionPaintTest : public ::testing::TestWithParam<SelectionPaintRow> {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<QWidget>();
        host_->resize(600, 480);
        memo_ = new TMemo(TMemo::Wrapping::None, host_.get());
        memo_->setGeometry(DesignedMemo2);
        memo_->setPalette(DistinctPalette());
        button_ = new QPushButton("Button", host_.get());
        button_->setGeometry(DesignedButton1);
        host_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
        // Asked of the window system too: on X without a window manager
        // Qt's own note of the active window alone makes nothing active.
        host_->activateWindow();
        QApplication::setActiveWindow(host_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
    }

    std::unique_ptr<QWidget> host_;
    std::unique_ptr<QWidget> other_;
    TMemo* memo_ = nullptr;
    QPushButton* button_ = nullptr;
};

// Every pixel of the selection's band is the band's colour, its text's
// colour or a blend of the two, in the one group the memo's focus gives:
// never the text colour of one group over the band of the other.
TEST_P(SelectionPaintTest, BandAndTextShareOneColourGroup)
{
    const SelectionPaintRow& row = GetParam();
    // Broad letters, so that some pixels are the text's colour itself.
    memo_->SetText("MWMWMW\r\nnext line");
    memo_->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return memo_->hasFocus(); }));
    memo_->SelectLine(0);
    switch (row.focus) {
    case FocusOn::Memo: break;
    case FocusOn::ButtonBeside:
        button_->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return button_->hasFocus(); }));
        break;
    case FocusOn::AnotherWindow:
        other_ = std::make_unique<QWidget>();
        other_->setGeometry(700, 0, 100, 100);
        other_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(other_.get()));
        other_->activateWindow();
        QApplication::setActiveWindow(other_.get());
        // An X server without a window manager may leave the focus where it
        // was: the row is for a desktop, and offscreen has it too.
        if (!QTest::qWaitForWindowActive(other_.get()))
            GTEST_SKIP() << "no other window could be made active on the "
                         << QGuiApplication::platformName().toStdString() << " platform";
        ASSERT_EQ(host_->focusWidget(), memo_);
        break;
    }
    ASSERT_EQ(memo_->hasFocus(), row.focus == FocusOn::Memo);
    ASSERT_EQ(memo_->SelectionStart(), 0u);
    ASSERT_EQ(memo_->SelectionEnd(), 6u);

    const QPalette palette = DistinctPalette();
    const QColor band = palette.color(row.group, QPalette::Highlight);
    const QColor text = palette.color(row.group, QPalette::HighlightedText);
    const QImage image = memo_->viewport()->grab().toImage();
    ASSERT_EQ(image.size(), memo_->viewport()->size());
    // Inside the band, a pixel clear of its edges, which may blend with the
    // memo's base.
    const QRect first = memo_->CharacterRect(0);
    const QRect last = memo_->CharacterRect(5);
    const QRect inside = QRect(first.topLeft(), last.bottomRight()).adjusted(1, 0, -1, 0);
    int bandPixels = 0;
    int textPixels = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // On the way from the band's colour to the text's: its distance
            // to each end adds up to the ends' distance, give or take the
            // rounding of the blend.
            ASSERT_LE(Distance(pixel, band) + Distance(pixel, text), Distance(band, text) + 12)
                << "pixel " << x << "," << y << " is " << pixel.name().toStdString() << ", not between "
                << band.name().toStdString() << " and " << text.name().toStdString();
            if (pixel == band)
                ++bandPixels;
            if (Distance(pixel, text) * 4 < Distance(band, text))
                ++textPixels;
        }
    }
    EXPECT_GT(bandPixels, inside.width() * inside.height() / 4);
    EXPECT_GT(textPixels, 0) << "no pixel of the selected text is near " << text.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Focus, SelectionPaintTest,
    ::testing::Values(SelectionPaintRow{"InTheMemo", FocusOn::Memo, QPalette::Active},
        SelectionPaintRow{"OnAButtonBeside", FocusOn::ButtonBeside, QPalette::Inactive},
        SelectionPaintRow{"InAnotherWindow", FocusOn::AnotherWindow, QPalette::Inactive}),
    RowName);

} // namespace

} // namespace bytrow::test
