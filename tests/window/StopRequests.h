#pragma once

#include <functional>
#include <vector>

#include "tests/support/NamedRow.h"

namespace bytrow {
class TForm1;
}

namespace bytrow::test {

// One way a person or the system asks the program to end, as this system
// has them: POSIX's stop signals and X11's window manager close
// (posix/StopRequests.cpp), Windows' close message (windows/).
struct StopRequest : NamedRow {
    // Sends the request to this program and its window; false where the
    // platform the tests run on has no such request (offscreen has no window
    // manager): the test then skips.
    std::function<bool(TForm1&)> send;
    // The system holds it back with the window's other input while a command
    // runs without its box: it is taken once the box shows, or once the
    // command has ended.
    bool heldWithInput;
};

std::vector<StopRequest> StopRequests();

} // namespace bytrow::test
