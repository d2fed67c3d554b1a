#pragma once

#include <string>
#include <vector>

#include "tests/support/NamedRow.h"

namespace bytrow::test {

// A line that is not blank and is no plain hexadecimal value, and the
// failure's message for it.
struct BadValueRow : NamedRow {
    std::string line;
    std::string message;
};

// Lines that stop "Sqve B.bin": the value parser refuses each, the byte image
// fails on each, and the window shows the failure and selects the line.
const std::vector<BadValueRow>& BadValueRows();

} // namespace bytrow::test
