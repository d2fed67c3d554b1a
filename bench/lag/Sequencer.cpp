#include "lag/Sequencer.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "TempDirectory.h"
#include "app/Application.h"
#include "app/Unit1.h"
#include "conversions/FileIo.h"
#include "lag/EventWatch.h"
#include "lag/LagClock.h"
#include "memo/TMemo.h"

namespace bytrow::lag {

namespace {

// A figure of this process's memory from /proc/self/status, in MB:
// "VmRSS:" what it holds now, "VmHWM:" the most it has held since
// ResetPeak (or since it started).
double StatusMb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atof(line.c_str() + field.size()) / 1024;
    return -1;
}

// The peak of the resident memory starts again from what it holds now.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Row {
    std::string command;
    double returnedMs = -1; // from the click until the button's command returned; -1 when it had not
    double workMs = 0;
    std::string workFlag; // "" | ">" cut at the cap | "busy" cut by the next click
    double stretchMs = 0;
    double rawMs = 0;
    int progress = 0;
    std::string note;
    double shownMs = -1; // a key: from the key until it showed; -1 when it did not, or for a click
    // Where the longest stretch was, on the monotonic clock.
    Clock::time_point stretchFrom;
    Clock::time_point stretchTo;
};

void PrintRow(const Input& input, const Row& row)
{
    std::printf("row\t%s\t%s\t%.1f\t%.1f\t%s\t%.1f\t%.1f\t%d\t%s\t%.1f\n", input.label, row.command.c_str(),
        row.returnedMs, row.workMs, row.workFlag.c_str(), row.stretchMs, row.rawMs, row.progress, row.note.c_str(),
        row.shownMs);
    // Where the longest stretch was, in ns of the monotonic clock (as a
    // profile taken with `perf record -k CLOCK_MONOTONIC` stamps its samples).
    const auto ns = [](Clock::time_point t) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
    };
    if (row.stretchMs > 0)
        std::printf("stretch_at\t%s\t%s\t%lld\t%lld\n", input.label, row.command.c_str(), ns(row.stretchFrom),
            ns(row.stretchTo));
    std::fflush(stdout);
}

// Runs on a thread of its own: clicks each step's button at its time and
// reads the figures when the window is idle again.
class Sequencer {
public:
    Sequencer(const Input& input, TForm1& form, EventWatch& watch, std::filesystem::path scratch)
        : input_(input)
        , form_(form)
        , watch_(watch)
        , scratch_(std::move(scratch))
        , quiet_(std::chrono::microseconds(static_cast<long long>(EnvNumber("LAG_QUIET_MS", 300) * 1000)))
        , cap_(std::chrono::microseconds(static_cast<long long>(EnvNumber("LAG_CAP_S", 150) * 1e6)))
        , clickedAt_(input.steps.size())
        , returnedAt_(input.steps.size())
        , returned_(input.steps.size())
    {
        for (auto& flag : returned_)
            flag.store(false);
    }

    void Run()
    {
        // The window shown and idle before the first click.
        const auto shown = Clock::now();
        WaitIdle(SIZE_MAX, [&](Clock::time_point now) {
            if (now - shown > std::chrono::seconds(60))
                throw std::runtime_error("the window did not become idle after it was shown");
        });
        startMb_ = StatusMb("VmRSS:");
        bool previousOpen = false; // the step before still being measured
        for (std::size_t i = 0; i < input_.steps.size(); ++i) {
            if (i > 0 && input_.steps[i].secondAfterPrevious) {
                // The step before ends when the window is idle, if that is
                // before this click; the click comes a second after it
                // returned either way.
                for (;;) {
                    const auto now = Clock::now();
                    CheckCap(i - 1, now);
                    if (previousOpen && returned_[i - 1].load() && watch_.IdleFor(quiet_, now, idleSince_)) {
                        EndIdle(i - 1, now);
                        previousOpen = false;
                    }
                    if (returned_[i - 1].load() && now >= returnedAt_[i - 1] + std::chrono::seconds(1))
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            } else if (i > 0) {
                WaitIdle(i - 1, [&](Clock::time_point now) { CheckCap(i - 1, now); });
                EndIdle(i - 1, Clock::now());
                previousOpen = false;
            }
            if (input_.steps[i].command == Command::Key)
                PlaceCaret();
            if (input_.steps[i].prepare)
                Prepare(input_.steps[i].prepare);
            if (input_.steps[i].pauseBeforeS > 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(input_.steps[i].pauseBeforeS));
            const auto now = Clock::now();
            const EventWatch::Reading reading = watch_.TakeAndRestart(now);
            if (previousOpen) {
                // Still busy with the step before: it ends at this click.
                Row row = RowOf(i - 1, Ms(now - clickedAt_[i - 1]), reading);
                row.workFlag = "busy";
                row.note = Join(row.note, "still busy at the next click");
                PrintRow(input_, row);
            }
            if (input_.notesMemory)
                ResetPeak();
            Click(i, now);
            previousOpen = true;
        }
        const std::size_t last = input_.steps.size() - 1;
        WaitIdle(last, [&](Clock::time_point now) { CheckCap(last, now); });
        EndIdle(last, Clock::now());
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

    int AccessibleAtFirstClick() const { return accessibleAtFirstClick_.load(); }

private:
    static std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "; " + b; }

    // Clicks step i's button on the window's thread, or types its key.
    void Click(std::size_t i, Clock::time_point now)
    {
        clickedAt_[i] = now;
        progressBefore_ = watch_.ProgressShown();
        QPushButton* button = ButtonOf(form_, input_.steps[i].command);
        TMemo* memo = form_.Memo1;
        QMetaObject::invokeMethod(
            memo,
            [this, button, memo, i] {
                if (i == 0)
                    accessibleAtFirstClick_ = QAccessible::isActive() ? 1 : 0;
                if (input_.steps[i].command == Command::Act) {
                    input_.steps[i].act(form_);
                } else if (button != nullptr) {
                    lag::Click(*button);
                } else {
                    watch_.WatchPaint(memo->viewport(), &memo->Model(), memo->Model().Edits());
                    QTest::keyClick(memo, 'x');
                }
                returnedAt_[i] = Clock::now();
                returned_[i].store(true);
            },
            Qt::QueuedConnection);
    }

    // Before a key: Memo1 takes the focus and the caret goes to the middle of
    // its text, on the window's thread; then the window is let be idle. How
    // long that took goes into the key's note.
    void PlaceCaret()
    {
        caretPlaced_.store(false);
        const auto postedAt = Clock::now();
        TMemo* memo = form_.Memo1;
        QMetaObject::invokeMethod(
            memo,
            [this, memo] {
                memo->setFocus(Qt::OtherFocusReason);
                memo->SetCaret(memo->Model().Size() / 2);
                caretPlacedAt_ = Clock::now();
                caretPlaced_.store(true);
            },
            Qt::QueuedConnection);
        // Placed first: until the window wakes for the call, it may still
        // seem idle from before.
        const auto check = [&](Clock::time_point now) {
            if (now - postedAt > std::chrono::seconds(60))
                throw std::runtime_error("the window did not become idle after the caret was placed");
        };
        while (!caretPlaced_.load()) {
            check(Clock::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        WaitIdle(SIZE_MAX, check);
        const EventWatch::Reading reading = watch_.TakeIdleAndRestart(Clock::now());
        char text[160];
        std::snprintf(text, sizeof text,
            "caret placed %.0f ms after it was asked, window idle after %.0f ms, longest stretch %.0f ms",
            Ms(caretPlacedAt_ - postedAt), Ms(idleSince_ - postedAt), reading.stretchMs);
        caretNote_ = text;
    }

    // Runs `prepare` on the window's thread, then lets the window be idle;
    // none of it is measured.
    void Prepare(const Act& prepare)
    {
        std::atomic<bool> done{false};
        QMetaObject::invokeMethod(
            form_.Memo1,
            [&] {
                prepare(form_);
                done.store(true);
            },
            Qt::QueuedConnection);
        const auto postedAt = Clock::now();
        const auto check = [&](Clock::time_point now) {
            if (now - postedAt > std::chrono::seconds(120))
                throw std::runtime_error("the window did not become idle after a step was prepared");
        };
        while (!done.load()) {
            check(Clock::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        WaitIdle(SIZE_MAX, check);
        watch_.TakeIdleAndRestart(Clock::now());
    }

    // Until the window has been idle for the quiet time, step `step` having
    // returned (when there is one); idleSince_ is when that idle time began.
    // `check` runs on every look and may throw or end the process.
    void WaitIdle(std::size_t step, const std::function<void(Clock::time_point)>& check)
    {
        for (;;) {
            const auto now = Clock::now();
            check(now);
            const bool returned = step == SIZE_MAX || returned_[step].load();
            if (returned && watch_.IdleFor(quiet_, now, idleSince_))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Step i's work ended when the idle time began.
    void EndIdle(std::size_t i, Clock::time_point now)
    {
        const EventWatch::Reading reading = watch_.TakeIdleAndRestart(now);
        PrintRow(input_, RowOf(i, Ms(idleSince_ - clickedAt_[i]), reading));
    }

    Row RowOf(std::size_t i, double workMs, const EventWatch::Reading& reading)
    {
        Row row;
        row.command = StepLabel(input_.steps[i]);
        if (input_.steps[i].secondAfterPrevious)
            row.command += " (1 s after)";
        if (returned_[i].load())
            row.returnedMs = Ms(returnedAt_[i] - clickedAt_[i]);
        row.workMs = workMs;
        row.stretchMs = reading.stretchMs;
        row.stretchFrom = reading.stretchFrom;
        row.stretchTo = reading.stretchTo;
        row.rawMs = reading.rawMs;
        row.progress = watch_.ProgressShown() - progressBefore_;
        if (input_.notesMemory) {
            const std::size_t held = form_.Memo1->Model().Size() + form_.Memo2->Model().Size();
            char text[160];
            std::snprintf(text, sizeof text,
                "resident %.1f MB, peak %.1f MB, at the start %.1f MB, the memos' text %.1f MB", StatusMb("VmRSS:"),
                StatusMb("VmHWM:"), startMb_, static_cast<double>(held) / static_cast<double>(Mb));
            row.note = text;
        }
        const std::string failures = watch_.TakeFailures();
        if (!failures.empty())
            row.note = Join(row.note, "failure box: " + failures);
        if (input_.steps[i].command == Command::Key) {
            const EventWatch::KeyShown shown = watch_.TakeShown();
            char text[200];
            if (shown.shown) {
                row.shownMs = Ms(shown.at - clickedAt_[i]);
                std::snprintf(text, sizeof text,
                    "shown %.1f ms after the key (target <= %.0f ms: %s), longest stretch until then %.1f ms",
                    row.shownMs, KeyShownLimitMs, row.shownMs <= KeyShownLimitMs ? "met" : "NOT MET", shown.stretchMs);
            } else {
                std::snprintf(text, sizeof text, "the memo was not painted with the key (target <= %.0f ms: NOT MET)",
                    KeyShownLimitMs);
            }
            row.note = Join(Join(row.note, text), caretNote_);
        }
        return row;
    }

    // Past the cap the step is reported as cut, the ones after it as not
    // run, and the process ends here: the window's thread may be busy for
    // many minutes more.
    void CheckCap(std::size_t i, Clock::time_point now)
    {
        if (now - clickedAt_[i] < cap_)
            return;
        const EventWatch::Reading reading = watch_.TakeAndRestart(now);
        Row row = RowOf(i, Ms(now - clickedAt_[i]), reading);
        row.workFlag.assign(1, '>');
        row.note = Join(row.note, "cut at " + std::to_string(static_cast<int>(Ms(cap_) / 1000)) + " s");
        PrintRow(input_, row);
        for (std::size_t j = i + 1; j < input_.steps.size(); ++j) {
            Row skipped;
            skipped.command = StepLabel(input_.steps[j]);
            skipped.workFlag.assign(1, '-');
            skipped.note = "not run";
            PrintRow(input_, skipped);
        }
        std::printf("info\taccessible_at_first_click\t%s\n", accessibleAtFirstClick_.load() == 1 ? "yes" : "no");
        std::fflush(stdout);
        std::error_code ignored;
        std::filesystem::current_path("/", ignored);
        std::filesystem::remove_all(scratch_, ignored);
        std::_Exit(0);
    }

    const Input& input_;
    TForm1& form_;
    EventWatch& watch_;
    std::filesystem::path scratch_;
    Clock::duration quiet_;
    Clock::duration cap_;
    Clock::time_point idleSince_;
    std::vector<Clock::time_point> clickedAt_;
    // Written on the window's thread before returned_ is set.
    std::vector<Clock::time_point> returnedAt_;
    std::vector<std::atomic<bool>> returned_;
    int progressBefore_ = 0;
    double startMb_ = 0; // resident before the first click
    std::atomic<int> accessibleAtFirstClick_{-1};
    // Written on the window's thread before caretPlaced_ is set.
    Clock::time_point caretPlacedAt_;
    std::atomic<bool> caretPlaced_{false};
    std::string caretNote_;
};

// Keeps the platform's notes out of the rows; only real errors pass.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "window_lag: " << message.toStdString() << '\n';
}

} // namespace

int RunInput(int argc, char** argv, const Input& input)
{
    bench::TempDirectory scratch;
    std::filesystem::current_path(scratch.Path());
    WriteFileBytes("a.txt", input.text());

    qInstallMessageHandler(QuietMessages);
    QApplication app(argc, argv);
    // Set up as the program is, so a screen reader sees the memos as it does there.
    SetUpApplication();
    // The caret does not blink here. Its blink every half second is no work
    // of a step, but a scroll restarts no blink (as in any text box), and the
    // blink due in the quiet time after it was taken for the scroll's work:
    // about 200 ms for every scroll of a memo with the focus.
    QApplication::setCursorFlashTime(0);
    std::printf("info\tplatform\t%s\n", QGuiApplication::platformName().toStdString().c_str());
    std::printf("info\tdispatcher\t%s\n", QAbstractEventDispatcher::instance()->metaObject()->className());

    TForm1 form;
    form.show();
    form.raise();
    form.activateWindow();
    EventWatch watch;
    Sequencer sequencer(input, form, watch, scratch.Path());
    std::exception_ptr failure;
    std::thread thread([&] {
        try {
            sequencer.Run();
        } catch (...) {
            failure = std::current_exception();
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
    });
    QApplication::exec();
    thread.join();
    std::printf("info\taccessible_at_first_click\t%s\n", sequencer.AccessibleAtFirstClick() == 1 ? "yes" : "no");
    std::printf("info\taccessible_at_end\t%s\n", QAccessible::isActive() ? "yes" : "no");
    std::fflush(stdout);
    std::filesystem::current_path("/");
    if (failure)
        std::rethrow_exception(failure);
    return 0;
}

} // namespace bytrow::lag
