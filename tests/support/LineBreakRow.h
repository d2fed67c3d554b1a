#pragma once

#include <string>
#include <vector>

#include "conversions/LineList.h"
#include "tests/support/NamedRow.h"

namespace bytrow::test {

// A text and the lines it shows as when no line wraps.
struct LineBreakRow : NamedRow {
    std::string text;
    LineList lines;
};

// Where lines break: CR LF ends a line, and so do a lone CR and a lone LF, as
// the memo shows each of them as a line break; an empty last line is not
// counted. The line view and the memo both run every row, so they cannot
// come to differ on where a line ends.
const std::vector<LineBreakRow>& LineBreakRows();

} // namespace bytrow::test
