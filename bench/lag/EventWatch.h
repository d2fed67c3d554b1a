#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include "lag/LagClock.h"
#include "textmodel/TextModel.h"

namespace bytrow::lag {

// Follows the window's looks at its events (see the top of WindowLag.cpp). The
// signals come on the window's thread; the sequencer reads and restarts the
// figures from its own thread.
class EventWatch : public QObject {
public:
    struct Reading {
        double stretchMs = 0;
        double rawMs = 0;
        // Where the longest stretch was, to find it in a profile.
        Clock::time_point stretchFrom;
        Clock::time_point stretchTo;
    };

    EventWatch()
    {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (dispatcher == nullptr)
            throw std::runtime_error("no event dispatcher");
        connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { AboutToBlock(); },
            Qt::DirectConnection);
        connect(
            dispatcher, &QAbstractEventDispatcher::awake, this, [this] { Awake(); }, Qt::DirectConnection);
        qApp->installEventFilter(this);
        const auto now = Clock::now();
        lastPoint_ = lastSignal_ = from_ = blockedSince_ = now;
    }

    // The figures since the last restart up to `end`, a stretch still going
    // on then included; then starts anew from `end`.
    Reading TakeAndRestart(Clock::time_point end)
    {
        std::lock_guard lock(mutex_);
        if (!blocked_)
            Stretch(end);
        Reading reading{stretchMs_, rawMs_, stretchFrom_, stretchTo_};
        reading.rawMs = std::max(reading.rawMs, Ms(end - std::max(lastSignal_, from_)));
        stretchMs_ = rawMs_ = 0;
        from_ = end;
        return reading;
    }

    // Blocked with nothing to do for at least `quiet`: then the time it
    // started waiting, the end of the work before it.
    bool IdleFor(Clock::duration quiet, Clock::time_point now, Clock::time_point& since)
    {
        std::lock_guard lock(mutex_);
        if (!blocked_ || now - blockedSince_ < quiet)
            return false;
        since = blockedSince_;
        return true;
    }

    // The figures up to the start of the current wait, which ends the work
    // (IdleFor); then starts anew from `next`.
    Reading TakeIdleAndRestart(Clock::time_point next)
    {
        std::lock_guard lock(mutex_);
        Reading reading{stretchMs_, rawMs_, stretchFrom_, stretchTo_};
        stretchMs_ = rawMs_ = 0;
        from_ = next;
        return reading;
    }

    int ProgressShown() const { return progressShown_.load(); }

    // Watches for the first paint of `viewport` once `model` has had more
    // than `edits` edits, and the next look at the events after it. Called
    // on the window's thread.
    void WatchPaint(const QWidget* viewport, const TextModel* model, std::uint64_t edits)
    {
        paintTarget_ = viewport;
        paintModel_ = model;
        paintEdits_ = edits;
        painted_ = false;
        std::lock_guard lock(mutex_);
        shown_ = false;
    }

    struct KeyShown {
        bool shown = false;
        Clock::time_point at;
        double stretchMs = 0; // the longest stretch from the last restart until then
    };

    // What WatchPaint has seen so far.
    KeyShown TakeShown()
    {
        std::lock_guard lock(mutex_);
        KeyShown shown{shown_, shownAt_, shownStretchMs_};
        shown_ = false;
        return shown;
    }

    // The failure boxes' texts since the last call.
    std::string TakeFailures()
    {
        std::lock_guard lock(mutex_);
        std::string failures;
        failures.swap(failures_);
        return failures;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (blockedHere_) {
            std::lock_guard lock(mutex_);
            blocked_ = blockedHere_ = false;
            lastPoint_ = Clock::now();
        }
        if (event->type() == QEvent::Show)
            Shown(watched);
        if (event->type() == QEvent::Paint && paintTarget_ != nullptr && watched == paintTarget_ && !painted_
            && paintModel_->Edits() > paintEdits_)
            painted_ = true;
        return false;
    }

private:
    void AboutToBlock()
    {
        const auto now = Clock::now();
        std::lock_guard lock(mutex_);
        if (!blocked_)
            Stretch(now);
        Raw(now);
        Look(now);
        blocked_ = blockedHere_ = true;
        blockedSince_ = lastPoint_ = now;
    }

    void Awake()
    {
        const auto now = Clock::now();
        std::lock_guard lock(mutex_);
        if (!blocked_)
            Stretch(now);
        Raw(now);
        Look(now);
        blocked_ = blockedHere_ = false;
        lastPoint_ = now;
    }

    void Stretch(Clock::time_point now)
    {
        const Clock::time_point from = std::max(lastPoint_, from_);
        if (Ms(now - from) > stretchMs_) {
            stretchMs_ = Ms(now - from);
            stretchFrom_ = from;
            stretchTo_ = now;
        }
    }

    // A look at the events: the first after the watched paint is when it
    // is on the screen.
    void Look(Clock::time_point now)
    {
        if (!painted_)
            return;
        painted_ = false;
        paintTarget_ = nullptr;
        shown_ = true;
        shownAt_ = now;
        shownStretchMs_ = stretchMs_;
    }

    void Raw(Clock::time_point now)
    {
        rawMs_ = std::max(rawMs_, Ms(now - std::max(lastSignal_, from_)));
        lastSignal_ = now;
    }

    void Shown(QObject* watched)
    {
        if (qobject_cast<QProgressDialog*>(watched) != nullptr) {
            ++progressShown_;
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box == nullptr)
            return;
        if (box->icon() == QMessageBox::Critical) {
            std::lock_guard lock(mutex_);
            failures_ += (failures_.empty() ? "" : "; ") + box->text().toStdString();
        }
        // Closed by its own button, as soon as its loop runs.
        QTimer::singleShot(0, box, [box] {
            if (!box->buttons().isEmpty())
                box->buttons().front()->click();
        });
    }

    std::mutex mutex_;
    bool blocked_ = false;
    bool blockedHere_ = false; // blocked_, read without the lock on the window's thread
    Clock::time_point blockedSince_;
    Clock::time_point lastPoint_;
    Clock::time_point lastSignal_;
    Clock::time_point from_;
    double stretchMs_ = 0;
    Clock::time_point stretchFrom_;
    Clock::time_point stretchTo_;
    double rawMs_ = 0;
    std::string failures_;
    std::atomic<int> progressShown_{0};
    // The paint watched for: only on the window's thread.
    const QWidget* paintTarget_ = nullptr;
    const TextModel* paintModel_ = nullptr;
    std::uint64_t paintEdits_ = 0;
    bool painted_ = false;
    // What was seen of it, under the lock.
    bool shown_ = false;
    Clock::time_point shownAt_;
    double shownStretchMs_ = 0;
};

} // namespace bytrow::lag
