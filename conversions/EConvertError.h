#pragma once

#include <cstddef>

#include "conversions/Exception.h"

namespace bytrow {

// A line is not a plain hexadecimal value. Besides the message it knows which
// line failed, so the caller can point the user at it.
class EConvertError : public Exception {
public:
    EConvertError(std::string message, std::size_t line) : Exception(std::move(message)), line_(line) {}

    std::size_t Line() const noexcept { return line_; }

private:
    std::size_t line_;
};

} // namespace bytrow
