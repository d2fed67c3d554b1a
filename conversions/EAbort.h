#pragma once

#include "conversions/Exception.h"

namespace bytrow {

// Stops a command without a failure box, for example when the window is closed
// while a long conversion is still running.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

} // namespace bytrow
