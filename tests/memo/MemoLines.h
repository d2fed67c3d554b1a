#pragma once

#include <cstddef>

#include "memo/TMemo.h"
#include "conversions/LineList.h"
#include "tests/support/DisplayedLines.h"

namespace bytrow::test {

// Every displayed line of the memo, read one at a time with Line(j) as the
// commands read them; a check apart from the memo's own Lines().
inline LineList MemoLines(TMemo& memo)
{
    return EachLine(memo.LineCount(), [&](std::size_t j) { return memo.Line(j); });
}

} // namespace bytrow::test
