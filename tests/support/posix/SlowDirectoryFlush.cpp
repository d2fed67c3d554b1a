// A shim loaded with LD_PRELOAD in front of the C library, for the tests run
// on a slow disk: every flush of a directory (fsync on a directory's
// descriptor) takes BYTROW_SLOW_DIRECTORY_FLUSH_MS milliseconds (300 when
// unset) before it is made, and while a test holds the flushes
// (HeldDirectoryFlushes) it waits until the test lets them go. Built as a
// library of its own, never linked into a test program; SlowDisk.h tells a
// test whether it is there.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <dlfcn.h>
#include <sys/stat.h>

extern "C" {

// How many directory flushes are waiting at this moment.
std::atomic<int> bytrow_directory_flushes_under_way{0};

// Set by a test: the directory flushes wait until it is cleared.
std::atomic<bool> bytrow_directory_flushes_held{false};

int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ++bytrow_directory_flushes_under_way;
        if (bytrow_directory_flushes_held.load()) {
            // A minute at the most: a test that never lets go fails instead
            // of hanging.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (bytrow_directory_flushes_held.load() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            const char* const setting = std::getenv("BYTROW_SLOW_DIRECTORY_FLUSH_MS");
            const int ms = setting != nullptr ? std::atoi(setting) : 300;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
        --bytrow_directory_flushes_under_way;
    }
    return real(fd);
}

} // extern "C"
