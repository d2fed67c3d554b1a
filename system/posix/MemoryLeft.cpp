#include "system/MemoryLeft.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "system/posix/ControlGroupMemory.h"

namespace bytrow {

namespace {

// What the machine reports as the memory it can still give, in bytes.
std::size_t MachineMemoryLeft()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::size_t kb = 0;
    std::string unit;
    while (meminfo >> key >> kb >> unit) {
        if (key == "MemAvailable:")
            return kb * 1024;
    }
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize) : SIZE_MAX;
}

} // namespace

std::size_t MemoryLeft()
{
    std::size_t memory = MachineMemoryLeft();
    // A limit set on this process counts as well.
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            memory = std::min(memory, static_cast<std::size_t>(limit.rlim_cur));
    }
    // And so do those of the container it runs in.
    if (const std::optional<std::uint64_t> group = ControlGroupMemoryLeft())
        memory = static_cast<std::size_t>(std::min<std::uint64_t>(memory, *group));
    return memory;
}

} // namespace bytrow
