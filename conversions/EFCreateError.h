#pragma once

#include "conversions/Exception.h"

namespace bytrow {

// A file could not be created or truncated for writing: "Cannot create file \"<path>\". <reason>".
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

} // namespace bytrow
