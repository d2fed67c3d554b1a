#include "conversions/BigBuffer.h"

#include <algorithm>
#include <cstdint>

#include "system/MemoryAdvice.h"

namespace bytrow {

namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;

// Rooms this small take small pages anyway, and are not worth a call.
constexpr std::size_t SmallRoom = std::size_t{1} << 20;

// Rooms up to this size have their pages made at once, in one call: a
// fraction of what a fault for every page costs, and quick enough not to
// hold the caller.
constexpr std::size_t PagesAtOnce = std::size_t{32} << 20;

// The pages made in one call. Usually a couple of milliseconds; seen to take
// ten times that where a virtual machine's host backs fresh memory late.
constexpr std::size_t PagesPerCall = std::size_t{4} << 20;

} // namespace

void ReserveBig(std::string& bytes, std::size_t capacity, const Step& step)
{
    bytes.reserve(capacity);
    if (bytes.capacity() - bytes.size() < SmallRoom)
        return;
    // Only whole pages past what the string holds: nothing written yet.
    const auto page = static_cast<std::uintptr_t>(PageSize());
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.size());
    const auto end = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.capacity());
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = end / page * page;
    if (last <= first)
        return;
    char* const room = reinterpret_cast<char*>(first);
    const std::size_t length = last - first;
    if (length >= 2 * LargePage)
        AdviseLargePages(room, length);
    if (length > PagesAtOnce)
        return;
    for (std::size_t done = 0; done < length; done += PagesPerCall) {
        if (done != 0 && step)
            step();
        MakePagesNow(room + done, std::min(PagesPerCall, length - done));
    }
}

} // namespace bytrow
