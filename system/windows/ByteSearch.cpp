#include "system/ByteSearch.h"

#include <emmintrin.h>

namespace bytrow {

// The msvcrt.dll of wine looks at one byte at a time in memchr, a few times
// slower than this over the megabytes of a big "a.txt": sixteen bytes at a
// time (every x86-64 processor has SSE2), the few bytes of the end one by
// one.
std::size_t FindByte(std::string_view bytes, char byte)
{
    const char* const begin = bytes.data();
    const std::size_t size = bytes.size();
    const __m128i wanted = _mm_set1_epi8(byte);
    std::size_t at = 0;
    for (; at + 16 <= size; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + at));
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted));
        if (hits != 0)
            return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
    }
    for (; at < size; ++at)
        if (begin[at] == byte)
            return at;
    return std::string_view::npos;
}

} // namespace bytrow
