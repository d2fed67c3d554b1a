#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "textmodel/Advances.h"

namespace bytrow::test {

// A word for the start of a row that brings `after` to the very edge of a
// memo wrapping at `wrapWidth` (64ths of a pixel): the word followed by
// `after` fits in the row, and so does no more of the word, nor the byte
// `overflow` after them. Made of 'a', then of the narrowest letter or mark
// to come as near the edge as bytes can; nothing when no word does it.
std::optional<std::string> WordToTheEdge(const Advances& advances, std::int64_t wrapWidth, std::string_view after,
    char overflow);

// How far the pen goes over `bytes` from a row's start.
std::int64_t RowWidth(const Advances& advances, std::string_view bytes);

} // namespace bytrow::test
