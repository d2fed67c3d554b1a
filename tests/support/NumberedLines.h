#pragma once

#include <cstddef>

#include "conversions/LineList.h"

namespace bytrow::test {

// Lines "00", "01", ... "FF", "00", ...: line i is the low byte of i in two
// upper case hexadecimal digits.
LineList NumberedLines(std::size_t count);

} // namespace bytrow::test
