#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "textmodel/Advances.h"

namespace bytrow::test {

// A row of a text: where it starts, and where it ends (before the line break
// for the last row of a line).
using RowRange = std::pair<std::size_t, std::size_t>;

// Every row of `text` as a memo wrapping at `wrapWidth` (64ths of a pixel,
// 0 for no wrapping) shows it, the row of an empty last line included,
// worked out the plain way: the lines split by hand, each laid out from its
// start, byte by byte, with nothing remembered.
std::vector<RowRange> NaiveRows(std::string_view text, const Advances& advances, std::int64_t wrapWidth);

// Where the pen stands at each place of [start, end) of a row that starts at
// `start`, byte by byte: one more entry than bytes.
std::vector<std::int64_t> NaivePlaces(std::string_view text, std::size_t start, std::size_t end,
    const Advances& advances);

// The place nearest to `x` among places at `xs` (as NaivePlaces gives
// them, each further along than the one before): of two as near, the
// later.
std::size_t NaiveNearest(const std::vector<std::int64_t>& xs, std::int64_t x);

} // namespace bytrow::test
