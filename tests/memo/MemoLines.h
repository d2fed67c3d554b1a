#pragma once

#include <cstddef>
#include <string>

#include "memo/TMemo.h"
#include "conversions/LineList.h"
#include "tests/support/DisplayedLines.h"
#include "textmodel/DisplayLineSource.h"

namespace bytrow::test {

// The memo's displayed lines as the commands read them (DisplayLineSource),
// laid out first: how many, line j, and all of them read at once.
inline std::size_t LineCount(TMemo& memo)
{
    return DisplayLineSource(memo.Model()).Count();
}

inline std::string Line(TMemo& memo, std::size_t j)
{
    return std::string(DisplayLineSource(memo.Model()).Line(j));
}

inline LineList Lines(TMemo& memo)
{
    DisplayLineSource lines(memo.Model());
    LineList all;
    lines.ReadLines(0, lines.Count(), all);
    return all;
}

// Every displayed line of the memo, read one at a time with Line(j) as the
// commands read them; a check apart from Lines(), which reads them at once.
inline LineList MemoLines(TMemo& memo)
{
    DisplayLineSource lines(memo.Model());
    return EachLine(lines.Count(), [&](std::size_t j) { return lines.Line(j); });
}

} // namespace bytrow::test
