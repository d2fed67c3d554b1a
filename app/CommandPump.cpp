#include "app/CommandPump.h"

#include <chrono>
#include <memory>
#include <utility>

#include <QProgressDialog>
#include <QWidget>

#include "app/EAbort.h"
#include "app/WindowFont.h"
#include "memo/WindowEvents.h"

namespace bytrow {

namespace {

// How often a step may read the clock. A step can stand for a single byte,
// and reading the clock costs more than that; it can also stand for 20 ms
// of waiting on a disk, so counting steps cannot tell when to look either.
constexpr std::chrono::milliseconds Tick{2};

// Steps of a phase that takes input before its first look.
constexpr unsigned FirstLook = 64;

} // namespace

CommandPump::CommandPump(QWidget* window, const bool& closing, qint64 showAfterMs, StepWatch watch)
    : window_(window)
    , closing_(closing)
    , showAfterMs_(showAfterMs)
    , watch_(std::move(watch))
{
    // The first look at the events comes one interval in: a short command
    // is not slowed by one at all.
    started_.start();
    sinceEvents_.start();
    clock_ = std::thread([this] { Clock(); });
}

CommandPump::~CommandPump()
{
    {
        const std::lock_guard lock(clockMutex_);
        clockStops_ = true;
    }
    clockWake_.notify_one();
    clock_.join();
    Done();
}

void CommandPump::Clock()
{
    std::unique_lock lock(clockMutex_);
    for (;;) {
        // Asleep until a step runs.
        clockWake_.wait(lock, [this] { return clockStops_ || wound_.load(std::memory_order_relaxed); });
        if (clockStops_)
            return;
        if (clockWake_.wait_for(lock, Tick, [this] { return clockStops_; }))
            return;
        tick_.store(true, std::memory_order_relaxed);
        wound_.store(false, std::memory_order_relaxed);
        due_.store(true, std::memory_order_release);
    }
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

PacedStep CommandPump::PacedPhase(QString label, bool takesInput)
{
    return {Phase(std::move(label), takesInput), &due_};
}

void CommandPump::Run(const PhaseOf& phase)
{
    // Cleared before anything is read, so that a tick that comes meanwhile
    // sets it again and is not lost; set again below where the next step
    // must run whatever the clock does.
    due_.exchange(false, std::memory_order_acquire);
    struct DueAgain {
        CommandPump& pump;
        ~DueAgain()
        {
            if (pump.watch_ || pump.untilFirstLook_ != 0 || !pump.wound_.load(std::memory_order_relaxed))
                pump.due_.store(true, std::memory_order_relaxed);
        }
    } dueAgain{*this};
    if (current_ != &phase) {
        current_ = &phase;
        // A phase that takes input hands the window its events after its
        // first few steps already: other commands can come in right after
        // its first bytes.
        untilFirstLook_ = phase.takesInput ? FirstLook : 0;
        if (!box_.isNull())
            ShowBox(phase);
    }
    if (watch_) {
        // The watch may handle events itself: what they asked for counts
        // at once.
        const bool look = watch_(phase.label);
        if (closing_ || cancelled_)
            throw EAbort();
        if (look) {
            HandleEvents(phase);
            return;
        }
    }
    if (!wound_.load(std::memory_order_relaxed))
        WindClock();
    if (untilFirstLook_ != 0) {
        if (--untilFirstLook_ == 0)
            HandleEvents(phase);
        return;
    }
    if (!tick_.load(std::memory_order_relaxed))
        return;
    tick_.store(false, std::memory_order_relaxed);
    if (sinceEvents_.nsecsElapsed() >= WindowEvents::EveryNs)
        HandleEvents(phase);
}

void CommandPump::WindClock()
{
    {
        const std::lock_guard lock(clockMutex_);
        wound_.store(true, std::memory_order_relaxed);
    }
    clockWake_.notify_one();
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
    WindowEvents::Handle(input);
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
        // In the window's face, as the other boxes are (see TMessageBox).
        box_->setFont(WindowFont());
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
