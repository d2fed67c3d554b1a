/*
 * Makes a named pipe and keeps it open, while a second thread closes it once the time is up unless
 * the test did so first.
 */
#include "tests/support/posix/HeldPipe.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace bytrow::test {

HeldPipe::HeldPipe(const std::string& name)
{
    EXPECT_EQ(::mkfifo(name.c_str(), 0600), 0) << std::strerror(errno);
    // Both ends at once: the open does not wait for a reader.
    fd_ = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd_, 0) << std::strerror(errno);
    safety_ = std::thread([this] {
        // Naps of 50 ms let the thread notice an early Close(), so the destructor's join is short.
        for (int i = 0; i < 200 && !closed_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Close();
    });
}

HeldPipe::~HeldPipe()
{
    Close();
    safety_.join();
}

void HeldPipe::Write(const std::string& bytes)
{
    EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

void HeldPipe::Close()
{
    // The exchange lets one caller through, so the descriptor is not closed twice.
    if (!closed_.exchange(true) && fd_ >= 0)
        ::close(fd_);
}

} // namespace bytrow::test
