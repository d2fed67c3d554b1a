#pragma once

#include <functional>

#include <QString>

namespace bytrow {
class TForm1;
}

namespace bytrow::test {

// Watches the window's progress box at the steps of the command a click
// runs (TForm1::SetStepWatch). Once it shows, with the text `label` when one
// is given, notes what it saw and runs `then`: by default a mouse click on
// its Cancel button, which stops the command at that very step. Until then
// each step of the phase waited for (of any phase without a label) is held
// for a millisecond: the phase lasts until its box has come, however fast
// the machine runs the work.
class WhenBoxShows {
public:
    explicit WhenBoxShows(TForm1& form, QString label = {}, std::function<void()> then = {});
    ~WhenBoxShows();
    WhenBoxShows(const WhenBoxShows&) = delete;
    WhenBoxShows& operator=(const WhenBoxShows&) = delete;

    bool shown = false;
    Qt::WindowModality modality = Qt::NonModal;
    QString cancelText;
    QString labelText;

private:
    bool Look(const QString& phase);

    TForm1& form_;
    QString label_;
    std::function<void()> then_;
};

// A mouse click on the Cancel button of the window's progress box that
// shows.
void ClickCancel(TForm1& form);

// No progress box is left once a command has ended.
bool NoProgressBox(TForm1& form);

} // namespace bytrow::test
