#pragma once

#include "conversions/LineList.h"

namespace bytrow {

// Turns every line into the item "0x" + trimmed line + "," and joins sixteen
// items into a row; a last row of 1 to 15 items follows when the count is not
// a multiple of sixteen. Nothing is validated and no spaces are added.
LineList BuildLiteralRows(const LineList& lines);

} // namespace bytrow
