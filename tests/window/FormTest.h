#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "tests/support/TempDirTest.h"

class QAbstractButton;

namespace bytrow::test {

// What a modal message box showed while a click ran.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat textFormat = Qt::AutoText;
    Qt::WindowModality modality = Qt::NonModal;
    QStringList buttons;
    QRect frame;          // the box on the screen
    QRect screen;         // the screen's available area
    bool memo1HasSelection = false;
};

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

    std::unique_ptr<TForm1> form;

private:
    std::vector<SeenBox> seenBoxes_;
};

template <typename Row>
class FormTestWithParam : public FormTest, public ::testing::WithParamInterface<Row> {};

// QString from 8-bit bytes, for comparing with what a box shows.
QString Latin1(const std::string& bytes);

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

} // namespace bytrow::test
