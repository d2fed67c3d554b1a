#include "system/OsSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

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

// The current directory as the system names it. One that has been removed
// has no name getcwd gives (ENOENT), but the kernel still names it, with
// " (deleted)" after it. Empty where nothing names it.
std::string CurrentDirectory()
{
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
            return buffer.data();
        if (errno != ERANGE)
            break;
        buffer.resize(buffer.size() * 2);
    }
    char name[PATH_MAX + 1];
    const ssize_t size = ::readlink("/proc/self/cwd", name, PATH_MAX);
    return size > 0 ? std::string(name, static_cast<std::size_t>(size)) : std::string();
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

std::string FullPath(const std::string& name)
{
    if (!name.empty() && name.front() == '/')
        return name;
    std::string directory = CurrentDirectory();
    if (directory.empty())
        return name;
    if (directory.back() != '/')
        directory += '/';
    return directory + name;
}

std::string SystemErrorText(int error)
{
    char buffer[256] = {};
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* const text = ::strerror_r(error, buffer, sizeof buffer);
    return text != nullptr ? text : "";
}

int NoMemoryError()
{
    return ENOMEM;
}

int IsADirectoryError()
{
    return EISDIR;
}

} // namespace bytrow
