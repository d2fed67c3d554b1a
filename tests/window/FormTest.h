#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "tests/support/TempDirTest.h"
#include "tests/window/SeenBox.h"

class QAbstractButton;
class QWidget;

namespace bytrow::test {

// A real TForm1, shown, in a fresh empty directory that is also the current
// directory, so "a.txt", "b.txt" and "b.bin" land there. The previous
// current directory comes back and the directory is removed at the end.
class FormTest : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clicks the button with the mouse and returns every message box that
    // came up until the click's command ended (commands run in its middle
    // included); each was closed with its own "OK" button.
    std::vector<SeenBox> Click(QAbstractButton* button);
    // The same for whatever `action` does, and the events it leaves.
    std::vector<SeenBox> While(const std::function<void()>& action);

    std::unique_ptr<TForm1> form;

private:
    std::vector<SeenBox> seenBoxes_;
};

template <typename Row>
class FormTestWithParam : public FormTest, public ::testing::WithParamInterface<Row> {
};

// QString from 8-bit bytes, for comparing with what a box shows.
QString Latin1(const std::string& bytes);

// The outer bounds of a top-level window that is on the screen, its frame
// included, once it stands where it was last put. On X they are those of the
// window the window manager has framed it in (the window itself without a
// window manager) as the X server has them: Qt's frameGeometry() there can
// miss a frame that came while Qt was looking (posix/OuterFrame.cpp).
// Elsewhere, Windows included, frameGeometry() (windows/OuterFrame.cpp).
QRect OuterFrame(const QWidget& window);

} // namespace bytrow::test

// Readable QStrings in test failures. GoogleTest finds a PrintTo only next to
// the type it prints, so this one is in QString's namespace, the global one.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
