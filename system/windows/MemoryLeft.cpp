#include "system/MemoryLeft.h"

#include <algorithm>
#include <cstdint>

#include <windows.h>

namespace bytrow {

std::size_t MemoryLeft()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status))
        return SIZE_MAX;
    // The memory the machine has free, and the room left in the process's
    // address space (a job's limit shows there as well).
    return static_cast<std::size_t>(std::min<std::uint64_t>(status.ullAvailPhys, status.ullAvailVirtual));
}

} // namespace bytrow
