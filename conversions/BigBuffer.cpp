#include "conversions/BigBuffer.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace bytrow {

namespace {

// Below this the system gives small pages anyway.
constexpr std::size_t LargePage = std::size_t{2} << 20;

} // namespace

void ReserveBig(std::string& bytes, std::size_t capacity)
{
    bytes.reserve(capacity);
    if (bytes.capacity() < 2 * LargePage)
        return;
    // Only whole pages past what the string holds: nothing written yet.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.size());
    const auto end = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.capacity());
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = end / page * page;
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace bytrow
