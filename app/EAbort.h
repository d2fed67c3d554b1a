#pragma once

#include "conversions/Exception.h"

namespace bytrow {

// Stops a command without a failure box: the user cancelled it, or closed the
// window while it was still running.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

} // namespace bytrow
