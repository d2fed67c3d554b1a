#pragma once

#include <cstddef>
#include <string>

#include "conversions/LineList.h"

namespace bytrow::test {

// Lines "00", "01", ... "FF", "00", ...: line i is the low byte of i in two
// upper case hexadecimal digits.
LineList NumberedLines(std::size_t count);

// `count` lines of digits without blanks, about 120 bytes each, CR LF after
// each: every one wraps into several rows of a narrow memo, and each differs
// from the others, so none is measured once for all.
std::string WrappingLines(int count);

} // namespace bytrow::test
