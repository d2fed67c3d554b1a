#pragma once

#include "conversions/Exception.h"

namespace bytrow {

// A file could not be opened for reading: "Cannot open file \"<path>\". <reason>".
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

} // namespace bytrow
