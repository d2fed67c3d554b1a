#include "conversions/FileIo.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "conversions/EFCreateError.h"
#include "conversions/EFOpenError.h"
#include "conversions/EWriteError.h"

namespace bytrow {

namespace {

// Closes the descriptor on every way out of a function.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }
    // Closes now and reports whether the system accepted it.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

[[noreturn]] void ThrowOpenError(const std::string& name, int error)
{
    throw EFOpenError("Cannot open file \"" + AbsolutePath(name) + "\". " + OsErrorText(error));
}

[[noreturn]] void ThrowCreateError(const std::string& name, int error)
{
    throw EFCreateError("Cannot create file \"" + AbsolutePath(name) + "\". " + OsErrorText(error));
}

[[noreturn]] void ThrowWriteError()
{
    throw EWriteError("Stream write error");
}

// A file locked by another program refuses us; a file system that cannot
// lock at all does not.
bool LockRefused(int fd, int operation)
{
    return ::flock(fd, operation | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// Opened without blocking, so a pipe with no one at the other end cannot hang
// the window; the reads and writes after it block as usual.
int OpenWithoutWaiting(const std::string& name, int flags)
{
    const int fd = ::open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

std::string ReadFileBytes(const std::string& name)
{
    FileHandle file(OpenWithoutWaiting(name, O_RDONLY));
    if (file.Get() < 0)
        ThrowOpenError(name, errno);
    // Readers share the file; a writer that holds it locked keeps us out.
    if (LockRefused(file.Get(), LOCK_SH))
        ThrowOpenError(name, errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        ThrowOpenError(name, errno);
    if (S_ISDIR(info.st_mode))
        ThrowOpenError(name, EISDIR);

    std::string bytes;
    if (S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::vector<char> chunk(1 << 16);
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowOpenError(name, errno);
        }
        if (got == 0)
            break;
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return bytes;
}

void WriteFileBytes(const std::string& name, std::string_view bytes)
{
    // Opened without O_TRUNC: the file is emptied only once we hold the lock,
    // so a file another writer has locked is left as it was.
    FileHandle file(OpenWithoutWaiting(name, O_WRONLY | O_CREAT));
    if (file.Get() < 0)
        ThrowCreateError(name, errno);
    if (LockRefused(file.Get(), LOCK_EX))
        ThrowCreateError(name, errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        ThrowCreateError(name, errno);
    if (S_ISREG(info.st_mode) && ::ftruncate(file.Get(), 0) != 0)
        ThrowCreateError(name, errno);

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(file.Get(), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            ThrowWriteError();
        done += static_cast<std::size_t>(put);
    }
    // A delayed write failure shows up at close.
    if (!file.Close())
        ThrowWriteError();
}

std::string AbsolutePath(const std::string& name)
{
    if (!name.empty() && name.front() == '/')
        return name;
    std::string dir;
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            dir = buffer.data();
            break;
        }
        if (errno != ERANGE)
            return name;
        buffer.resize(buffer.size() * 2);
    }
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir + name;
}

std::string OsErrorText(int error)
{
    char buffer[256] = {};
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    std::string result = text != nullptr ? text : "";
    while (!result.empty()
           && (static_cast<unsigned char>(result.back()) <= 0x20 || result.back() == '.'))
        result.pop_back();
    return result;
}

} // namespace bytrow
