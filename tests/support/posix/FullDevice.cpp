#include "tests/support/posix/FullDevice.h"

#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace bytrow::test {

namespace {

std::string MakeFullDevice()
{
    char dir[] = "/tmp/bytrow-full-XXXXXX";
    if (::mkdtemp(dir) == nullptr)
        return "/dev/full";
    static std::string made;
    static pid_t maker = 0;
    made = std::string(dir) + "/full";
    maker = ::getpid();
    // /dev/full is character device 1, 7 on Linux.
    const int fd = ::mknod(made.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0
        ? ::open(made.c_str(), O_WRONLY | O_CLOEXEC)
        : -1;
    if (fd < 0) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        return "/dev/full";
    }
    ::close(fd);
    std::atexit([] {
        // A child the tests forked ends through exit() too: the device is
        // the program's.
        if (::getpid() != maker)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(made).parent_path(), ignored);
    });
    return made;
}

} // namespace

std::string FullDevice()
{
    static const std::string device = MakeFullDevice();
    return device;
}

} // namespace bytrow::test
