#include "app/Unit1.h"

#include <array>
#include <cmath>
#include <functional>
#include <new>
#include <string_view>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QPushButton>

#include "app/Application.h"
#include "app/CloseRequest.h"
#include "app/CommandPump.h"
#include "app/Dialogs.h"
#include "app/EAbort.h"
#include "app/WindowFont.h"
#include "memo/TMemo.h"
#include "memo/TMemoRows.h"
#include "conversions/ByteImage.h"
#include "conversions/EConvertError.h"
#include "conversions/EFCreateError.h"
#include "conversions/EFOpenError.h"
#include "conversions/Exception.h"
#include "conversions/FileIo.h"
#include "conversions/LiteralRows.h"
#include "textmodel/DisplayLineSource.h"
#include "textmodel/IndexedText.h"
#include "textmodel/TextBuffer.h"

namespace bytrow {

namespace {

// The window as designed for a font 13 pixels high: its outer bounds on the
// screen, then every control in tab order, in client coordinates.
struct DesignedPlace {
    int left, top, width, height;
    const char* caption;
};

constexpr int DesignedTextHeight = 13;

constexpr std::array<DesignedPlace, 7> Layout{{
    {199, 117, 605, 507, "Bytrow"},    // Form1
    {40, 32, 233, 369, ""},            // Memo1
    {288, 32, 265, 369, ""},           // Memo2
    {440, 408, 113, 25, "Save B.txt"}, // Button1
    {40, 416, 89, 25, "load A.txt"},   // Button2
    {216, 416, 75, 25, "-->>"},        // Button3
    {440, 440, 113, 25, "Sqve B.bin"}, // Button4
}};

enum Place { Form1Place, Memo1Place, Memo2Place, Button1Place, Button2Place, Button3Place, Button4Place };

// What the failure box says when there is no memory for what was asked.
constexpr std::string_view OutOfMemory = "Out of memory";

// Tells the user something failed; that can fail as well (out of memory),
// and then there is nothing more to do, and still nothing may reach the
// event loop.
void ShowFailureQuietly(std::string_view message)
{
    try {
        ShowFailure(message);
    } catch (...) {
    }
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
    , frame_(*this, [this] { FitFrame(); })
{
    setWindowTitle(QString::fromLatin1(Layout[Form1Place].caption));
    // What a screen reader calls the memos.
    Memo1->setAccessibleName(QStringLiteral("Values"));
    Memo1->setAccessibleDescription(
        QStringLiteral("The values, one per line, that \"-->>\" makes rows of and \"Sqve B.bin\" saves as bytes"));
    Memo2->setAccessibleName(QStringLiteral("Rows of literals"));
    Memo2->setAccessibleDescription(
        QStringLiteral("The rows of literals that \"-->>\" adds to, which \"Save B.txt\" saves"));

    // The face colour of buttons behind the controls.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    // The window is laid out by the text height its face measures, and is
    // scaled with it.
    const QFont font = WindowFont();
    setFont(font);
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
    // What a person or a screen reader asked of a memo that found no memory
    // was left undone: said once the memo has returned.
    for (TMemo* memo : {Memo1, Memo2})
        connect(memo, &TMemo::OutOfMemory, this, [] { ShowFailureQuietly(OutOfMemory); }, Qt::QueuedConnection);
}

void TForm1::Button1Click()
{
    // Written from where the memo keeps its text; nothing changes it while
    // the command runs.
    RunCommand([this] {
        CommandPump pump(this, closing_, progressDelayMs_, stepWatch_);
        const TMemo::Hold hold(*Memo2);
        const TextBuffer::Pieces text = Memo2->Model().All();
        WriteFileBytes("b.txt", text,
            {.step = pump.Phase(QStringLiteral("Saving b.txt")),
                .finishing = pump.Phase(QStringLiteral("Finishing b.txt"))});
    });
}

void TForm1::Button2Click()
{
    // Memo1 changes only once the whole file has been read and split.
    RunCommand([this] {
        CommandPump pump(this, closing_, progressDelayMs_, stepWatch_);
        const Step reading = pump.Phase(QStringLiteral("Reading a.txt"));
        IndexedText loaded = IndexedText::LoadSourceTokens("a.txt", reading);
        Memo1->SetText(std::move(loaded.text), std::move(loaded.index));
    });
}

void TForm1::Button3Click()
{
    RunCommand([this] {
        CommandPump pump(this, closing_, progressDelayMs_, stepWatch_);
        const Step making = pump.Phase(QStringLiteral("Making rows"));
        const TMemo::Hold hold(*Memo1);
        DisplayLineSource lines(Memo1->Model(), making);
        TMemoRows rows(*Memo2, making);
        AppendLiteralRows(lines, rows, making);
        rows.Commit();
    });
}

void TForm1::Button4Click()
{
    // Each line is read from Memo1 as it stands when the scan reaches it:
    // between the bytes other commands may run and change it.
    RunCommand([this] {
        CommandPump pump(this, closing_, progressDelayMs_, stepWatch_);
        DisplayLineSource lines(Memo1->Model(), pump.Phase(QStringLiteral("Reading the lines")));
        SaveByteImage(lines, "b.bin",
            {.afterByte = pump.PacedPhase(QStringLiteral("Making b.bin"), true),
                .saving = {.step = pump.Phase(QStringLiteral("Saving b.bin")),
                    .finishing = pump.Phase(QStringLiteral("Finishing b.bin"))}});
        pump.Done();
        // Saved, even where Cancel or the window's close came once b.bin
        // was in place; a window that has gone says nothing more.
        if (!closing_)
            ShowInformation("ok");
    });
}

void TForm1::RunCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const EAbort&) {
        // Stopped on purpose: Cancel, or the window closed during the run.
    } catch (const EFOpenError& failure) {
        try { ShowFileFailure(failure.Message()); } catch (...) {}
    } catch (const EFCreateError& failure) {
        try { ShowFileFailure(failure.Message()); } catch (...) {}
    } catch (const EConvertError& failure) {
        // A line of Memo1 that is no value ("Sqve B.bin"): once the box is
        // closed, the line is selected.
        ShowFailureQuietly(failure.Message());
        Memo1->SelectLine(failure.Line());
    } catch (const Exception& failure) {
        ShowFailureQuietly(failure.Message());
    } catch (const std::bad_alloc&) {
        ShowFailureQuietly(OutOfMemory);
    } catch (const std::exception& failure) {
        ShowFailureQuietly(failure.what());
    } catch (...) {
        ShowFailureQuietly("Unexpected failure");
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
    // A command still running stops at its next look at the events.
    closing_ = true;
    QWidget::closeEvent(event);
}

bool TForm1::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    // Qt refuses the system's close request (the close button, Alt+F4, the
    // window manager's or the system's close) while a box holds the window:
    // a command's progress box, "ok", a failure. It ends the program all the
    // same, as a request from outside does: the box goes, a command under way
    // is taken back or finished, then the window closes. Asked for once the
    // system's event has been dealt with.
    if (QApplication::activeModalWidget() != nullptr && IsCloseRequest(eventType, message)) {
        QMetaObject::invokeMethod(qApp, &EndTheProgram, Qt::QueuedConnection);
        return true;
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void TForm1::FitFrame()
{
    if (frameFitted_ || !isVisible())
        return;
    // No frame known (yet): the client area keeps the whole designed size.
    frameFitted_ = frame_.Place(outerPosition_, outerSize_);
}

} // namespace bytrow

// The meta-object code of the class, compiled here rather than on its own.
#include "moc_Unit1.cpp"
