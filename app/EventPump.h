#pragma once

#include <QElapsedTimer>

namespace bytrow {

// Event processing during a long conversion ("Sqve B.bin"): called after
// every stored byte (and after every 4,096 blank lines in a row), it lets the window handle what is waiting - once
// right after the run has started, then whenever at least EventInterval has passed since the last time. So the window
// repaints, takes input and runs other commands while a long list is converted, and the run is not slowed by asking the
// event loop after every single byte.
class EventPump {
public:
    // `closing` is the window's flag, set once it has been closed.
    explicit EventPump(const bool& closing) : closing_(closing) {}

    // How often a long command lets the window handle its events: often
    // enough to answer at once, rarely enough to cost the work nothing.
    static constexpr qint64 EventIntervalNs = 10'000'000;

    // Throws EAbort when the window was closed during the events handled.
    void operator()()
    {
        // Reading the clock costs more than a byte; look at it every few bytes.
        if (--untilClockCheck_ != 0)
            return;
        untilClockCheck_ = BytesPerClockCheck;
        HandleEventsWhenDue();
    }

private:
    static constexpr unsigned BytesPerClockCheck = 64;

    void HandleEventsWhenDue();

    const bool& closing_;
    QElapsedTimer sinceEvents_;
    unsigned untilClockCheck_ = BytesPerClockCheck;
};

} // namespace bytrow
