#pragma once

#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace bytrow::test {

// Holds a file open and locked, as another program reading or writing it
// would, until the end of the scope.
class HeldFileLock {
public:
    // `operation` is LOCK_SH for a reader, LOCK_EX for a writer.
    HeldFileLock(const std::string& name, int operation)
        : fd_(::open(name.c_str(), operation == LOCK_EX ? O_WRONLY : O_RDONLY))
    {
        EXPECT_GE(fd_, 0) << "cannot open " << name;
        EXPECT_EQ(::flock(fd_, operation | LOCK_NB), 0) << "cannot lock " << name;
    }
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;
    ~HeldFileLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    int fd_;
};

} // namespace bytrow::test
