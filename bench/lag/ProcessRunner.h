#pragma once

#include <string>

// Every input of window_lag (or those LAG_CASES names), each in a process of
// its own (window_lag --case NAME), then one table of their rows, and the
// rows written to `tsvPath` where one is given (see WindowLag.cpp). 0 when
// every input ran to its end.
namespace bytrow::lag {

int RunAll(const std::string& tsvPath);

} // namespace bytrow::lag
