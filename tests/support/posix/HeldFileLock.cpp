/*
 * Takes one file lock of the chosen kind in the constructor and holds it until the destructor
 * closes the descriptor.
 */
#include "tests/support/posix/HeldFileLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace bytrow::test {

// Opens for writing where the lock demands it: an exclusive record lock does, and so does lockf,
// whatever the operation.
HeldFileLock::HeldFileLock(const std::string& name, int operation, LockKind kind)
    : fd_(::open(name.c_str(), operation == LOCK_EX || kind == LockKind::Lockf ? O_WRONLY : O_RDONLY))
{
    EXPECT_GE(fd_, 0) << "cannot open " << name;
    int locked = -1;
    // Start and length stay zero, which covers the whole file however it grows.
    struct flock lock {};
    lock.l_type = operation == LOCK_EX ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    switch (kind) {
    case LockKind::Flock: locked = ::flock(fd_, operation | LOCK_NB); break;
    case LockKind::Record: locked = ::fcntl(fd_, F_SETLK, &lock); break;
    case LockKind::Lockf: locked = ::lockf(fd_, F_TLOCK, 0); break;
    case LockKind::OpenFileDescription: locked = ::fcntl(fd_, F_OFD_SETLK, &lock); break;
    }
    EXPECT_EQ(locked, 0) << "cannot lock " << name << ": " << std::strerror(errno);
}

HeldFileLock::~HeldFileLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace bytrow::test
