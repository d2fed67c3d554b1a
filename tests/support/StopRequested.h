#pragma once

#include "conversions/Exception.h"

namespace bytrow::test {

// A stop a caller asks for from a step or callback, as the window's Cancel
// does.
class StopRequested : public Exception {
public:
    StopRequested() : Exception("Operation aborted") {}
};

// A step that counts its runs in `*runs` and stops the work at the n-th.
struct StopAt {
    int n;
    int* runs;
    void operator()() const
    {
        if (++*runs == n)
            throw StopRequested();
    }
};

} // namespace bytrow::test
