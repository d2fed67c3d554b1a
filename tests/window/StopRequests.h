#pragma once

#include <functional>
#include <memory>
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

// The program's stop signals taken, while this lives, as a plain start
// takes them: also where the test program was started with some of them
// ignored (nohup, a shell's background job), which the program keeps
// ignoring. What the test program had comes back after.
class StopSignalsAsAtAPlainStart {
public:
    StopSignalsAsAtAPlainStart();
    StopSignalsAsAtAPlainStart(const StopSignalsAsAtAPlainStart&) = delete;
    StopSignalsAsAtAPlainStart& operator=(const StopSignalsAsAtAPlainStart&) = delete;
    ~StopSignalsAsAtAPlainStart();

private:
    struct Found;
    std::unique_ptr<Found> found_;
};

} // namespace bytrow::test
