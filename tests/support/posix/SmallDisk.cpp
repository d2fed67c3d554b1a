#include "tests/support/posix/SmallDisk.h"

#include <cerrno>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <linux/loop.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bytrow::test {

namespace {

[[noreturn]] void NoDisk()
{
    throw std::runtime_error("no small file system");
}

// Mounts from now on are this process's own, and go when it ends.
void OwnMounts(const std::string& dir)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mkdir(dir.c_str(), 0755) != 0)
        NoDisk();
}

// Runs mkfs.ext2 on the image, quietly; whether it made the file system.
bool MakeExt2(const std::string& image)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // 1 KB blocks, none kept back for root.
        ::execlp("mkfs.ext2", "mkfs.ext2", "-q", "-F", "-b", "1024", "-m", "0", image.c_str(),
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Attaches the image to a free loop device, detached again on its last close
// once unmounted: the device is left open, and its name given. Another
// program (a test run beside this one) may take the device found free before
// it is attached: then the next free one is tried.
int AttachLoopDevice(const std::string& image, std::string& device)
{
    const int backing = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    if (backing < 0)
        NoDisk();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        const int number = control >= 0 ? ::ioctl(control, LOOP_CTL_GET_FREE) : -1;
        if (control >= 0)
            ::close(control);
        if (number < 0)
            break;
        device = "/dev/loop" + std::to_string(number);
        const int loop = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
        if (loop < 0)
            break;
        loop_config config{};
        config.fd = static_cast<unsigned>(backing);
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (::ioctl(loop, LOOP_CONFIGURE, &config) == 0) {
            ::close(backing);
            return loop;
        }
        const int error = errno;
        ::close(loop);
        if (error != EBUSY)
            break;
    }
    ::close(backing);
    NoDisk();
}

} // namespace

void MountSmallTmpfs(const std::string& dir, const std::string& size)
{
    OwnMounts(dir);
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + size + ",mode=0755").c_str()) != 0)
        NoDisk();
}

void MountSmallExt2(const std::string& dir, unsigned kilobytes)
{
    OwnMounts(dir);
    const std::string image = dir + ".img";
    const int file = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool sized = file >= 0 && ::ftruncate(file, static_cast<off_t>(kilobytes) * 1024) == 0;
    if (file >= 0)
        ::close(file);
    if (!sized || !MakeExt2(image))
        NoDisk();
    std::string device;
    const int loop = AttachLoopDevice(image, device);
    const bool mounted = ::mount(device.c_str(), dir.c_str(), "ext2", 0, nullptr) == 0;
    ::close(loop);
    if (!mounted)
        NoDisk();
}

} // namespace bytrow::test
