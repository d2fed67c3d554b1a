#pragma once

#include <cstddef>
#include <cstring>

namespace bytrow {

// Copies `size` bytes from `from` to `out` (which do not overlap) and returns
// the place after them. A short run, as a value or a line of one mostly is,
// goes by a few moves of a word in place, not a call: the C library's memcpy
// called for a few bytes is slow under wine.
inline char* CopyBytes(char* out, const char* from, std::size_t size)
{
    if (size > 16) {
        std::memcpy(out, from, size);
    } else if (size >= 8) {
        std::memcpy(out, from, 8);
        std::memcpy(out + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(out, from, 4);
        std::memcpy(out + size - 4, from + size - 4, 4);
    } else if (size >= 2) {
        std::memcpy(out, from, 2);
        std::memcpy(out + size - 2, from + size - 2, 2);
    } else if (size == 1) {
        *out = *from;
    }
    return out + size;
}

} // namespace bytrow
