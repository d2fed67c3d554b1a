/*
 * Polls the pump every 100 microseconds until it has ticked, its clock is unwound or the deadline
 * passes.
 */
#include "tests/window/PumpClock.h"

#include <chrono>
#include <thread>

#include "app/CommandPump.h"

namespace bytrow::test {

bool WaitForTheClock(const CommandPump& pump)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pump.Ticked() && pump.ClockWound() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    // Asked afresh, since the loop also ends without a tick.
    return pump.Ticked();
}

} // namespace bytrow::test
