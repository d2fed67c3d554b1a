#include "tests/window/WhenBoxShows.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include "app/Unit1.h"
#include "tests/window/HeldSteps.h"

namespace bytrow::test {

WhenBoxShows::WhenBoxShows(TForm1& form, QString label, std::function<void()> then)
    : form_(form)
    , label_(std::move(label))
    , then_(std::move(then))
{
    form_.SetStepWatch([this](const QString& phase) { return Look(phase); });
}

WhenBoxShows::~WhenBoxShows()
{
    form_.SetStepWatch({});
}

bool WhenBoxShows::Look(const QString& phase)
{
    // Once seen, the steps run free; so do those of the other phases (and
    // those of a command run in the middle by `then`).
    if (shown || (!label_.isEmpty() && phase != label_))
        return false;
    for (QProgressDialog* box : form_.findChildren<QProgressDialog*>()) {
        if (!box->isVisible() || (!label_.isEmpty() && box->labelText() != label_))
            continue;
        shown = true;
        modality = box->windowModality();
        labelText = box->labelText();
        auto* cancel = box->findChild<QPushButton*>();
        cancelText = cancel != nullptr ? cancel->text() : QString();
        if (then_)
            then_();
        else
            ClickCancel(form_);
        return false;
    }
    // Not there yet: the command shows it once it has run for its delay and
    // handles its events, which a held step brings about.
    HoldStep();
    return true;
}

void ClickCancel(TForm1& form)
{
    for (QProgressDialog* box : form.findChildren<QProgressDialog*>()) {
        if (!box->isVisible())
            continue;
        if (auto* cancel = box->findChild<QPushButton*>())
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
