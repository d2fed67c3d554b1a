#include "textmodel/PenWalk.h"

#include <string_view>

#include "textmodel/Advances.h"
#include "textmodel/TextBuffer.h"

namespace bytrow {

std::int64_t PenWalk::To(const TextBuffer& text, std::size_t from, std::size_t to, std::int64_t x,
    const Advances& advances)
{
    if (to <= from)
        return x;
    for (const std::string_view piece : text.Range(from, to - from)) {
        for (const char byte : piece)
            x = advances.Next(x, static_cast<unsigned char>(byte));
    }
    return x;
}

std::size_t PenWalk::Nearest(const TextBuffer& text, std::size_t from, std::size_t to, std::int64_t left,
    std::int64_t x, const Advances& advances)
{
    if (to <= from)
        return from;
    std::size_t pos = from;
    for (const std::string_view piece : text.Range(from, to - from)) {
        for (const char byte : piece) {
            const std::int64_t right = advances.Next(left, static_cast<unsigned char>(byte));
            // Nearer the byte's left edge than its right one: before it
            // (x - left < right - x, worked out so that no x overflows).
            if (x < left + (right - left + 1) / 2)
                return pos;
            left = right;
            ++pos;
        }
    }
    return to;
}

} // namespace bytrow
