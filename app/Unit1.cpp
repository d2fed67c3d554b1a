#include "app/Unit1.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>

#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPushButton>

#include "conversions/ByteImage.h"
#include "app/Dialogs.h"
#include "conversions/EAbort.h"
#include "conversions/EConvertError.h"
#include "app/EventPump.h"
#include "conversions/Exception.h"
#include "conversions/FileIo.h"
#include "conversions/LiteralRows.h"
#include "conversions/SourceSplitting.h"
#include "app/TMemo.h"
#include "app/TMemoLines.h"

namespace bytrow {

namespace {

// The window as designed for a font 13 pixels high: its outer bounds on the
// screen, then every control in tab order, in client coordinates.
struct DesignedPlace {
    const char* name;
    int left, top, width, height;
    const char* caption;
};

constexpr int DesignedTextHeight = 13;

// Lines of Memo1 made into rows at a time by "-->>": 256 rows of 16.
constexpr std::size_t RowBatchLines = 16 * 256;

constexpr std::array<DesignedPlace, 7> Layout{{
    {"Form1", 199, 117, 605, 507, "Bytrow"},
    {"Memo1", 40, 32, 233, 369, ""},
    {"Memo2", 288, 32, 265, 369, ""},
    {"Button1", 440, 408, 113, 25, "Save B.txt"},
    {"Button2", 40, 416, 89, 25, "load A.txt"},
    {"Button3", 216, 416, 75, 25, "-->>"},
    {"Button4", 440, 440, 113, 25, "Sqve B.bin"},
}};

enum Place { Form1Place, Memo1Place, Memo2Place, Button1Place, Button2Place, Button3Place, Button4Place };

// The stand-in for "MS Sans Serif" 8 points at 96 pixels per inch, where the
// system has none of that name.
QFont WindowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// A designed number for the text height the font really has: scaled by
// measured / designed and rounded to the nearest pixel.
int Scaled(int designed, int textHeight)
{
    return static_cast<int>(std::lround(static_cast<double>(designed) * textHeight / DesignedTextHeight));
}

QRect ScaledBounds(const DesignedPlace& place, int textHeight)
{
    return {Scaled(place.left, textHeight), Scaled(place.top, textHeight), Scaled(place.width, textHeight),
            Scaled(place.height, textHeight)};
}

QPushButton* MakeButton(const DesignedPlace& place, QWidget* parent)
{
    return new QPushButton(QString::fromLatin1(place.caption), parent);
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
    , Memo1(new TMemo(TMemo::Wrapping::Words, this))
    , Memo2(new TMemo(TMemo::Wrapping::None, this))
    , Button1(MakeButton(Layout[Button1Place], this))
    , Button2(MakeButton(Layout[Button2Place], this))
    , Button3(MakeButton(Layout[Button3Place], this))
    , Button4(MakeButton(Layout[Button4Place], this))
{
    setWindowTitle(QString::fromLatin1(Layout[Form1Place].caption));

    // The face colour of buttons behind the controls.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    const QFont font = WindowFont();
    setFont(font);
    // The memos draw their text in styles of their own; give them the font too.
    Memo1->setFont(font);
    Memo2->setFont(font);

    const int textHeight = QFontMetrics(font).height();
    const std::array<QWidget*, 6> controls{Memo1, Memo2, Button1, Button2, Button3, Button4};
    for (std::size_t i = 0; i < controls.size(); ++i)
        controls[i]->setGeometry(ScaledBounds(Layout[Memo1Place + i], textHeight));
    for (std::size_t i = 1; i < controls.size(); ++i)
        setTabOrder(controls[i - 1], controls[i]);

    // The position is the frame's; the size, until the frame is known, the
    // client area's (see FitFrame). No layout: resizing moves nothing.
    outerPosition_ = QPoint(Layout[Form1Place].left, Layout[Form1Place].top);
    outerSize_ = QSize(Scaled(Layout[Form1Place].width, textHeight), Scaled(Layout[Form1Place].height, textHeight));
    move(outerPosition_);
    resize(outerSize_);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
}

void TForm1::Button1Click()
{
    // Written from where the editor keeps the text: nothing runs in between
    // that could change it.
    RunCommand([this] { bytrow::WriteFileBytes("b.txt", Memo2->TextView()); });
}

void TForm1::Button2Click()
{
    // Memo1 changes only once the whole file has been read and split.
    RunCommand([this] { Memo1->SetText(bytrow::LoadSourceTokens("a.txt")); });
}

void TForm1::Button3Click()
{
    RunCommand([this] {
        // Memo1's lines are read and made into rows a batch at a time, and each
        // batch of rows goes straight into Memo2: all of them one edit, and no
        // copy of all the lines or all the rows at once. A batch is a whole
        // number of rows, so only the last can end in a short row.
        const std::size_t count = Memo1->LineCount();
        // No row takes more than its lines, "0x" and "," for each line and a
        // CR LF: Memo1's bytes bound what all the rows can take.
        const std::size_t mostBytes = Memo1->TextView().size() + 3 * count + 2 * (count / 16 + 1);
        std::size_t first = 0;
        bytrow::LineList lines;
        bytrow::LineList rows;
        Memo2->AppendLines([&]() -> const bytrow::LineList* {
            if (first >= count)
                return nullptr;
            const std::size_t batch = std::min(RowBatchLines, count - first);
            Memo1->ReadLines(first, batch, lines);
            first += batch;
            rows = bytrow::BuildLiteralRows(lines);
            if (first == batch && first < count) {
                // Room for all the rows at once, judged by the first batch.
                std::size_t bytes = 0;
                for (const auto& row : rows)
                    bytes += row.size() + 2;
                Memo2->MakeRoom(std::min(mostBytes, bytes * count / batch));
            }
            return &rows;
        });
    });
}

void TForm1::Button4Click()
{
    RunCommand([this] {
        // Each line is read from Memo1 as it stands when the scan reaches it:
        // commands run in the middle may have changed it.
        TMemoLines lines(*Memo1);
        EventPump handleEvents(closing_);
        const std::string bytes = bytrow::BuildByteImage(lines, std::ref(handleEvents));
        // Closed during the last events handled: stop before writing.
        if (closing_)
            throw bytrow::EAbort();
        bytrow::WriteFileBytes("b.bin", bytes);
        ShowInformation("ok");
    });
}

void TForm1::RunCommand(const std::function<void()>& command)
{
    // Telling the user can fail as well (out of memory); then there is
    // nothing more to do, and still nothing may reach the event loop.
    const auto quietly = [](const auto& step) {
        try {
            step();
        } catch (...) {
        }
    };

    try {
        command();
    } catch (const bytrow::EAbort&) {
        // Stopped on purpose, as when the window is closed during a run.
    } catch (const bytrow::EConvertError& failure) {
        quietly([&] { ShowFailure(failure.Message()); });
        // Point the user at the line that stopped the run.
        quietly([&] { Memo1->SelectLine(failure.Line()); });
    } catch (const bytrow::Exception& failure) {
        quietly([&] { ShowFailure(failure.Message()); });
    } catch (const std::bad_alloc&) {
        quietly([] { ShowFailure("Out of memory"); });
    } catch (const std::exception& failure) {
        quietly([&] { ShowFailure(failure.what()); });
    } catch (...) {
        quietly([] { ShowFailure("Unexpected failure"); });
    }
}

void TForm1::showEvent(QShowEvent* event)
{
    closing_ = false;
    QWidget::showEvent(event);
    FitFrame();
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    FitFrame();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitFrame();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A "Sqve B.bin" still running stops at its next look at the events.
    closing_ = true;
    QWidget::closeEvent(event);
}

void TForm1::FitFrame()
{
    if (frameFitted_ || !isVisible())
        return;
    const QSize frame = frameGeometry().size() - size();
    // No frame known (yet): the client area keeps the whole designed size.
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    frameFitted_ = true;
    resize(outerSize_ - frame);
    move(outerPosition_);
}

} // namespace bytrow
