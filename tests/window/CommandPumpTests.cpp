// The steps of a command let the window's events in on time whatever their
// pace: a step may stand for a byte or for 20 ms of waiting on a disk, and the
// pace can change in the middle of a phase (a file written in a moment, then
// its flush waited for).

#include <atomic>
#include <chrono>
#include <thread>

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/support/NamedRow.h"
#include "app/CommandPump.h"
#include "memo/WindowEvents.h"
#include "tests/window/PumpClock.h"

namespace bytrow::test {

namespace {

struct PaceRow : NamedRow {
    int fastSteps;
    bool takesInput;
    // The step looked at after each byte (PacedPhase): it runs only when
    // due, and no tick of the clock may be lost between its looks.
    bool paced = false;
};

class CommandPumpPace : public ::testing::TestWithParam<PaceRow> {};

TEST_P(CommandPumpPace, SlowStepsLetTheEventsInWithinAFewSteps)
{
    const PaceRow& row = GetParam();
    QWidget window;
    const bool closing = false;
    // No box: only the events are looked at.
    CommandPump pump(&window, closing, 3'600'000);
    const Step step = row.paced
        ? Step([paced = pump.PacedPhase(QStringLiteral("Working"), row.takesInput)] { paced(); })
        : pump.Phase(QStringLiteral("Working"), row.takesInput);
    for (int i = 0; i < row.fastSteps; ++i)
        step();

    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    // Steps as slow as the waits on a disk: each an interval after the one
    // before, and once the clock the one before wound has ticked, however
    // long that takes on a busy machine. The first may find the clock asleep
    // and wind it; the next reads its tick and lets the events in. Counting
    // the steps alone would take a thousand.
    constexpr int Allowed = 2;
    int slowSteps = 0;
    while (!handled && slowSteps < 3 * Allowed) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(WindowEvents::EveryNs));
        step();
        ++slowSteps;
        WaitForTheClock(pump);
    }
    EXPECT_TRUE(handled);
    EXPECT_LE(slowSteps, Allowed);
}

INSTANTIATE_TEST_SUITE_P(Paces, CommandPumpPace,
    ::testing::Values(PaceRow{"SlowFromTheStart", 0, false},
        PaceRow{"SlowAfterManyFastOnes", 1'000'000, false},
        PaceRow{"SlowAfterManyFastOnesInAPhaseThatTakesInput", 1'000'000, true},
        PaceRow{"PacedSlowFromTheStart", 0, false, true},
        PaceRow{"PacedSlowAfterManyFastOnes", 1'000'000, false, true},
        PaceRow{"PacedSlowAfterManyFastOnesInAPhaseThatTakesInput", 1'000'000, true, true}),
    RowName);

// A command that ends while its clock is being wound, asleep or ticking ends
// at once: the clock's wake-up and its end may come in any order. Where a
// wake-up that came before its wait was lost, one of these ends waited for
// ever.
TEST(CommandPumpClock, EndsWhateverTheClockIsDoing)
{
    QWidget window;
    const bool closing = false;
    for (int i = 0; i < 10'000; ++i) {
        CommandPump pump(&window, closing, 3'600'000);
        const Step step = pump.Phase(QStringLiteral("Working"));
        // A few steps, then the end, a little later each time.
        for (int j = 0; j < i % 7; ++j)
            step();
        std::atomic<int> spun{0};
        for (int spin = 0; spin < i % 97; ++spin)
            spun.store(spin, std::memory_order_relaxed);
    }
    SUCCEED();
}

} // namespace

} // namespace bytrow::test
