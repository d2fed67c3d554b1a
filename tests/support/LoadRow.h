#pragma once

#include <string>
#include <vector>

#include "tests/support/NamedRow.h"

namespace bytrow::test {

// The bytes of "a.txt" and the text "load A.txt" gives the left memo for them.
struct LoadRow : NamedRow {
    std::string file;
    std::string memoText;
};

// "load A.txt": the file's lines end at CR LF, CR or LF, up to the first
// NUL; their text form is split at spaces, and every token becomes a line.
// The conversion and the window's command run every row.
const std::vector<LoadRow>& LoadRows();

} // namespace bytrow::test
