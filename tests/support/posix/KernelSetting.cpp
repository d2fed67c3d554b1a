/*
 * Writes a value into a file under /proc/sys and puts the earlier one back on destruction. The
 * lock member is built before the old value is read and destroyed after it is written back, so
 * other holders of the lock never see the change. Settings alive together in one process share one
 * lock by count.
 */
#include "tests/support/posix/KernelSetting.h"

#include <cerrno>
#include <fstream>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
    // The text is buffered, so a value the kernel refuses shows only when close flushes it; the
    // state is tested after that.
    file.close();
    return static_cast<bool>(file);
}

// The machine's lock of the settings, held while any setting of this program
// lives (one test may change two).
std::mutex heldMutex;
int heldCount = 0;
int heldFile = -1;

} // namespace

KernelSetting::MachineLock::MachineLock()
{
    const std::lock_guard guard(heldMutex);
    // Only the first setting locks: a second open of the file would be a separate flock owner and
    // wait for this very process.
    if (heldCount++ > 0)
        return;
    heldFile = ::open("/tmp/bytrow-kernel-settings.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (heldFile >= 0) {
        while (::flock(heldFile, LOCK_EX) != 0 && errno == EINTR) {}
    }
}

KernelSetting::MachineLock::~MachineLock()
{
    const std::lock_guard guard(heldMutex);
    if (--heldCount > 0 || heldFile < 0)
        return;
    ::close(heldFile);
    heldFile = -1;
}

KernelSetting::KernelSetting(const std::string& name, const std::string& value)
    : path_("/proc/sys/" + name)
    , previous_(Read(path_))
{
    if (previous_.empty())
        return;
    if (previous_ != value)
        changed_ = Write(path_, value);
    // Read back, so it is the kernel's own answer that counts, also when nothing had to be
    // written.
    holds_ = Read(path_) == value;
}

KernelSetting::~KernelSetting()
{
    if (changed_)
        Write(path_, previous_);
}

} // namespace bytrow::test
