#include "app/CommandPump.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

#include "app/EAbort.h"

namespace bytrow {

namespace {

// Steps that come closer than this together are looked at the clock for in
// bunches: reading it costs more than the byte a step may follow.
constexpr qint64 FastStepsNs = 1'000'000;
constexpr unsigned MostStepsPerLook = 1024;

// Steps of a phase that takes input before its first look.
constexpr unsigned FirstLook = 64;

} // namespace

CommandPump::CommandPump(QWidget* window, const bool& closing, qint64 showAfterMs)
    : window_(window)
    , closing_(closing)
    , showAfterMs_(showAfterMs)
{
    // The first look at the events comes one interval in: a short command
    // is not slowed by one at all.
    started_.start();
    sinceEvents_.start();
}

CommandPump::~CommandPump()
{
    Done();
}

void CommandPump::Done()
{
    delete box_.data();
}

Step CommandPump::Phase(QString label, bool takesInput)
{
    // The phase lives as long as the steps made of it.
    auto phase = std::make_shared<const PhaseOf>(PhaseOf{std::move(label), takesInput});
    return [this, phase] { Run(*phase); };
}

void CommandPump::Run(const PhaseOf& phase)
{
    if (current_ != &phase) {
        current_ = &phase;
        // A phase that takes input hands the window its events at its first
        // look at the clock already: other commands can come in right after
        // its first bytes.
        lookSoon_ = phase.takesInput;
        untilLook_ = phase.takesInput ? FirstLook : 1;
        // Its steps may come at a pace of their own.
        stepsPerLook_ = 1;
        sinceLook_.invalidate();
        if (!box_.isNull())
            ShowBox(phase);
    }
    if (--untilLook_ != 0)
        return;
    // Steps that come fast are looked at in bigger bunches, slow ones one
    // by one.
    const qint64 sinceLook = sinceLook_.isValid() ? sinceLook_.nsecsElapsed() : FastStepsNs;
    sinceLook_.start();
    if (sinceLook < FastStepsNs / 4)
        stepsPerLook_ = std::min(stepsPerLook_ * 2, MostStepsPerLook);
    else if (sinceLook > FastStepsNs)
        stepsPerLook_ = 1;
    untilLook_ = stepsPerLook_;
    if (sinceEvents_.nsecsElapsed() >= EventIntervalNs || std::exchange(lookSoon_, false))
        HandleEvents(phase);
}

void CommandPump::HandleEvents(const PhaseOf& phase)
{
    if (box_.isNull() && started_.elapsed() >= showAfterMs_)
        ShowBox(phase);
    // Without the box and in a phase that takes none, input stays queued
    // for after the command: it cannot change what the command works on.
    // With the box up the window takes none while the box holds it, and
    // the box takes Cancel.
    const bool input = phase.takesInput || !box_.isNull();
    QCoreApplication::processEvents(input ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    sinceEvents_.start();
    if (closing_ || cancelled_)
        throw EAbort();
}

void CommandPump::ShowBox(const PhaseOf& phase)
{
    const Qt::WindowModality modality = phase.takesInput ? Qt::NonModal : Qt::WindowModal;
    if (!box_.isNull() && box_->windowModality() != modality) {
        // A window's modality changes only while it is hidden.
        box_->hide();
        box_->setWindowModality(modality);
    }
    if (box_.isNull()) {
        // A busy bar: how much is left is not known while a file is read.
        box_ = new QProgressDialog(phase.label, QStringLiteral("Cancel"), 0, 0, window_);
        box_->setWindowModality(modality);
        box_->setMinimumDuration(0);
        box_->setAutoClose(false);
        box_->setAutoReset(false);
        QObject::connect(box_.data(), &QProgressDialog::canceled, [this] { cancelled_ = true; });
    }
    box_->setLabelText(phase.label);
    box_->show();
}

} // namespace bytrow
