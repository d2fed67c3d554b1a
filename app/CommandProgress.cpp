#include "app/CommandProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

#include "app/EAbort.h"
#include "app/EventPump.h"

namespace bytrow {

CommandProgress::CommandProgress(QWidget* window, const bool& closing, QString label)
    : window_(window)
    , closing_(closing)
    , label_(std::move(label))
{
    // The first look at the events comes one interval in: a short command
    // is not slowed by one at all.
    sinceEvents_.start();
}

CommandProgress::~CommandProgress()
{
    delete dialog_.data();
}

void CommandProgress::operator()()
{
    // The time counts from the first piece of work: a command may make one
    // after a long run of another kind (the byte image before its file).
    if (!started_.isValid())
        started_.start();
    if (sinceEvents_.nsecsElapsed() < EventPump::EventIntervalNs)
        return;
    if (dialog_.isNull() && started_.elapsed() >= ShowAfterMs) {
        // A busy bar: how much is left is not known while a file is read.
        dialog_ = new QProgressDialog(label_, QStringLiteral("Cancel"), 0, 0, window_);
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->show();
    }
    // Before the box shows, input stays queued for after the command: it
    // cannot change what the command works on. With the box up, the window
    // takes none, and the box takes Cancel.
    QCoreApplication::processEvents(dialog_.isNull() ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    if (closing_ || (!dialog_.isNull() && dialog_->wasCanceled()))
        throw EAbort();
    sinceEvents_.start();
}

} // namespace bytrow
