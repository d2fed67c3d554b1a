#include "system/OsSystem.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace bytrow {

namespace {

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
