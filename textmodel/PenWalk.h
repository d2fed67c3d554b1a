#pragma once

#include <cstddef>
#include <cstdint>

namespace bytrow {

class Advances;
class TextBuffer;

// The pen walked byte by byte over a stretch of a text with no line break
// in it, for what no block or row start knows yet.
class PenWalk {
public:
    // Where the pen stands after the bytes [from, to), from `x`.
    static std::int64_t To(const TextBuffer& text, std::size_t from, std::size_t to, std::int64_t x,
        const Advances& advances);

    // The place of [from, to] nearest to `x`, the pen standing at `left` at
    // `from`: before a byte when x is nearer its left edge than its right
    // one, `to` when x is past the middle of the last byte.
    static std::size_t Nearest(const TextBuffer& text, std::size_t from, std::size_t to, std::int64_t left,
        std::int64_t x, const Advances& advances);
};

} // namespace bytrow
