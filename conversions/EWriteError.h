#pragma once

#include "conversions/Exception.h"

namespace bytrow {

// A file took fewer bytes than were written to it: "Stream write error".
class EWriteError : public Exception {
public:
    using Exception::Exception;
};

} // namespace bytrow
