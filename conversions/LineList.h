#pragma once

#include <string>
#include <vector>

namespace bytrow {

// An ordered list of 8-bit strings; any byte 0x00 to 0xFF may stand in one.
using LineList = std::vector<std::string>;

} // namespace bytrow
