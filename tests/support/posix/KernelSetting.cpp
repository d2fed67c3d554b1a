/*
 * Writes the new value only where it differs from the present one, then reads it back to learn
 * whether it took; only a write that succeeded is undone.
 */
#include "tests/support/posix/KernelSetting.h"

#include <fstream>

namespace bytrow::test {

namespace {

std::string Read(const std::string& path)
{
    std::ifstream file(path);
    std::string value;
    file >> value;
    return value;
}

bool Write(const std::string& path, const std::string& value)
{
    std::ofstream file(path);
    file << value << '\n';
    // Closing flushes the buffer, so a refused write shows in the stream's state.
    file.close();
    return static_cast<bool>(file);
}

} // namespace

KernelSetting::KernelSetting(const std::string& name, const std::string& value)
    : path_("/proc/sys/" + name)
    , previous_(Read(path_))
{
    if (previous_.empty())
        return;
    if (previous_ != value)
        changed_ = Write(path_, value);
    holds_ = Read(path_) == value;
}

KernelSetting::~KernelSetting()
{
    if (changed_)
        Write(path_, previous_);
}

} // namespace bytrow::test
