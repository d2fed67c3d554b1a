#pragma once

#include <string>

#include <sys/file.h>

namespace bytrow::test {

// The ways a program can lock a file on POSIX systems; none of them conflicts
// with the others but OFD and record locks.
enum class LockKind {
    Flock,               // flock()
    Record,              // fcntl(F_SETLK), the process's record lock
    Lockf,               // lockf(F_TLOCK), a record lock for writing
    OpenFileDescription, // fcntl(F_OFD_SETLK)
};

// Holds a file open and locked, as another program reading or writing it
// would, until the end of the scope.
class HeldFileLock {
public:
    // `operation` is LOCK_SH for a reader, LOCK_EX for a writer.
    HeldFileLock(const std::string& name, int operation, LockKind kind = LockKind::Flock);
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;
    ~HeldFileLock();

private:
    int fd_;
};

} // namespace bytrow::test
