// The command's clock thread sleeps while no step of the command runs: while
// a box of the command waits for the user, the program wakes nothing.
// Linux: a thread's wake-ups are counted in /proc.

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include <QWidget>

#include <gtest/gtest.h>

#include <dirent.h>

#include "app/CommandPump.h"
#include "tests/window/PumpClock.h"

namespace bytrow::test {

namespace {

std::set<std::string> Threads()
{
    std::set<std::string> threads;
    if (DIR* const list = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(list))
            if (entry->d_name[0] != '.')
                threads.insert(entry->d_name);
        ::closedir(list);
    }
    return threads;
}

// How often the thread has been put to sleep and woken since it started.
long WakeUps(const std::string& thread)
{
    std::ifstream status("/proc/self/task/" + thread + "/status");
    std::string key;
    long count = 0;
    long total = 0;
    while (status >> key) {
        if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
            status >> count;
            total += count;
        }
    }
    return total;
}

// Whether the thread is asleep ("S" in /proc): waits until it is, ten
// seconds at the most.
bool WaitUntilAsleep(const std::string& thread)
{
    for (int i = 0; i < 10'000; ++i) {
        std::ifstream status("/proc/self/task/" + thread + "/status");
        std::string key;
        std::string state;
        while (status >> key)
            if (key == "State:") {
                status >> state;
                break;
            }
        if (state == "S")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(CommandPumpClock, SleepsWhileNoStepRuns)
{
    QWidget window;
    const bool closing = false;
    const std::set<std::string> before = Threads();
    CommandPump pump(&window, closing, 3'600'000);
    std::string clock;
    for (const std::string& thread : Threads())
        if (before.count(thread) == 0)
            clock = thread;
    ASSERT_FALSE(clock.empty()) << "no thread of the pump's own";

    // Steps wind the clock: it ticks, each tick a sleep and a wake-up.
    const Step step = pump.Phase(QStringLiteral("Working"));
    const long start = WakeUps(clock);
    int ticks = 0;
    for (int i = 0; i < 50; ++i) {
        step();
        if (WaitForTheClock(pump))
            ++ticks;
    }
    const long whileStepping = WakeUps(clock) - start;

    // No step for 300 ms, as when "ok" waits for its click, from the moment
    // the clock has gone to sleep after its last tick.
    ASSERT_TRUE(WaitUntilAsleep(clock));
    const long idle = WakeUps(clock);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long whileIdle = WakeUps(clock) - idle;

    EXPECT_GT(ticks, 5) << "the clock ticks while steps run";
    EXPECT_GT(whileStepping, 5) << "the clock ticks without waking";
    EXPECT_LE(whileIdle, 2) << "the clock woke while no step ran";
}

} // namespace

} // namespace bytrow::test
