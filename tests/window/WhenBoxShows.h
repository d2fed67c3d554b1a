#pragma once

#include <functional>

#include <QString>
#include <QTimer>

namespace bytrow {
class TForm1;
}

namespace bytrow::test {

// Watches the window's progress box while a click runs. Once it shows, with
// the text `label` when one is given, notes what it saw and runs `then`: by
// default a mouse click on its Cancel button.
class WhenBoxShows {
public:
    explicit WhenBoxShows(TForm1& form, QString label = {}, std::function<void()> then = {});

    bool shown = false;
    Qt::WindowModality modality = Qt::NonModal;
    QString cancelText;
    QString labelText;

private:
    void Look();

    TForm1& form_;
    QString label_;
    std::function<void()> then_;
    QTimer timer_;
};

// No progress box is left once a command has ended.
bool NoProgressBox(TForm1& form);

} // namespace bytrow::test
