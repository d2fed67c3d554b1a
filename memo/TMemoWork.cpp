#include "memo/TMemoWork.h"

#include <utility>

#include <QProgressDialog>

#include "memo/TMemo.h"
#include "memo/WindowEvents.h"

namespace bytrow {

TMemoWork::TMemoWork(TMemo& memo, QString label)
    : memo_(memo)
    , label_(std::move(label))
    , started_(memo.Now())
    , lastEvents_(started_)
{
}

TMemoWork::~TMemoWork()
{
    delete box_.data();
}

Step TMemoWork::Between()
{
    return [this] {
        if (memo_.Now() - lastEvents_ >= WindowEvents::EveryMs)
            HandleEvents();
    };
}

void TMemoWork::HandleEvents()
{
    if (box_.isNull() && memo_.Now() - started_ >= ShowBoxAfterMs) {
        // A busy bar, held over the window, as the commands show.
        box_ = new QProgressDialog(label_, QStringLiteral("Cancel"), 0, 0, memo_.window());
        box_->setWindowModality(Qt::WindowModal);
        box_->setMinimumDuration(0);
        box_->setAutoClose(false);
        box_->setAutoReset(false);
        QObject::connect(box_.data(), &QProgressDialog::canceled, [this] { cancelled_ = true; });
        box_->show();
    }
    // Until the box shows, input waits for the work to end; the box then
    // holds the window and takes Cancel.
    WindowEvents::Handle(!box_.isNull());
    lastEvents_ = memo_.Now();
    // Cancel pressed, or the box closed (Esc) or cancelled otherwise.
    if (cancelled_ || (!box_.isNull() && box_->wasCanceled()))
        throw Cancelled();
}

} // namespace bytrow
