/*
 * Finds a visible progress box among the form's children by polling every 5 ms, so it reacts only
 * while an event loop turns, as it does inside a command that handles its events.
 */
#include "tests/window/WhenBoxShows.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include "app/Unit1.h"

namespace bytrow::test {

WhenBoxShows::WhenBoxShows(TForm1& form, QString label, std::function<void()> then)
    : form_(form)
    , label_(std::move(label))
    , then_(std::move(then))
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
}

void WhenBoxShows::Look()
{
    if (shown)
        return;
    for (QProgressDialog* box : form_.findChildren<QProgressDialog*>()) {
        // An empty label takes any visible box; "Finishing b.txt" passes over one that still reads
        // "Saving b.txt".
        if (!box->isVisible() || (!label_.isEmpty() && box->labelText() != label_))
            continue;
        // Set before the reaction, which may turn the event loop and bring the timer back in here.
        shown = true;
        modality = box->windowModality();
        labelText = box->labelText();
        auto* cancel = box->findChild<QPushButton*>();
        cancelText = cancel != nullptr ? cancel->text() : QString();
        if (then_)
            then_();
        else if (cancel != nullptr)
            QTest::mouseClick(cancel, Qt::LeftButton);
        else
            box->cancel();
        return;
    }
}

bool NoProgressBox(TForm1& form)
{
    for (QProgressDialog* box : form.findChildren<QProgressDialog*>()) {
        if (box->isVisible())
            return false;
    }
    // Any other modal widget, such as a message box, counts as left over too.
    return QApplication::activeModalWidget() == nullptr;
}

} // namespace bytrow::test
