#pragma once

namespace bytrow {
class CommandPump;
}

namespace bytrow::test {

// Waits until the pump's clock, wound by a step, has ticked, or has gone to
// sleep unwound (it can take a tick away just as a step reads it: then the
// next step winds it); ten seconds at the most. Tells whether it ticked.
bool WaitForTheClock(const CommandPump& pump);

} // namespace bytrow::test
