#pragma once

#include <functional>

#include <QSize>
#include <QWidget>

#include "app/WindowFrame.h"

class QPushButton;

namespace bytrow {

class TMemo;

// The program's only window: the two memos that hold all working data and the
// four buttons that start the commands.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // Owned by the window, created with it and released with it.
    TMemo* Memo1;
    TMemo* Memo2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

    // "Save B.txt": Memo2's whole text to "b.txt", byte for byte.
    void Button1Click();
    // "load A.txt": Memo1's text replaced with the tokens of "a.txt".
    void Button2Click();
    // "-->>": rows of literals made from Memo1's lines appended to Memo2.
    void Button3Click();
    // "Sqve B.bin": Memo1's lines as bytes to "b.bin", then "ok".
    void Button4Click();

    // How long a command runs before its progress box with Cancel shows:
    // half a second.
    void SetProgressDelay(int ms) { progressDelayMs_ = ms; }

    // Runs at every step of a command with the text of its phase, so that a
    // test can act in the middle of a command; true has the command handle
    // its events (and show its box once it is due) at that step. None by
    // default.
    void SetStepWatch(std::function<bool(const QString& phase)> watch) { stepWatch_ = std::move(watch); }

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Runs one command to its end. A failure leaving it is shown in the
    // failure box and stops there, so nothing is thrown back into the event
    // loop; each kind of failure is caught here alone (a bad value's line is
    // selected in Memo1 once its box is closed).
    void RunCommand(const std::function<void()>& command);

    // Once the system tells the frame's size, shrinks the client area so
    // that the window's outer size is the designed one, its outer frame at
    // the designed place.
    void FitFrame();

    WindowFrame frame_;
    QPoint outerPosition_;
    QSize outerSize_;
    bool frameFitted_ = false;
    bool closing_ = false;
    int progressDelayMs_ = 500;
    std::function<bool(const QString& phase)> stepWatch_;
};

} // namespace bytrow
