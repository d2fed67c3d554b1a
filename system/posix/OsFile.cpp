#include "system/OsFile.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "system/posix/Uninterrupted.h"

namespace bytrow {

namespace {

int Fd(OsFile::Native native)
{
    return static_cast<int>(native);
}

// A lock of the whole file, of the kind `type` (F_RDLCK, F_WRLCK).
struct flock WholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

} // namespace

OsFile::~OsFile()
{
    Reset();
}

void OsFile::Reset(Native native)
{
    if (native_ != Closed)
        ::close(Fd(native_));
    native_ = native;
}

int OsFile::OpenForReading(const std::string& name)
{
    // Without waiting, so a pipe with no one at the other end cannot hang
    // the caller; reads wait in WaitReady, where the caller's step runs.
    Reset(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!IsOpen())
        return errno;
    // Readers share the file; a writer that holds it locked keeps us out,
    // whichever of the system's locks it holds: flock, or a record lock
    // (lockf, fcntl, an open file description's lock), which this read
    // lock would conflict with.
    const int fd = Fd(native_);
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return EWOULDBLOCK;
    struct flock lock = WholeFile(F_RDLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES))
        return EAGAIN;
    return 0;
}

int OsFile::Describe(FileFacts& facts) const
{
    struct stat info {};
    if (::fstat(Fd(native_), &info) != 0)
        return errno;
    facts.kind = S_ISREG(info.st_mode) ? FileKind::Regular
        : S_ISDIR(info.st_mode)        ? FileKind::Directory
        : S_ISFIFO(info.st_mode)       ? FileKind::Pipe
                                       : FileKind::Other;
    facts.size = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    facts.allocated = static_cast<std::uint64_t>(info.st_blocks) * 512;
    return 0;
}

Transfer OsFile::Read(char* into, std::size_t most)
{
    for (;;) {
        const ssize_t got = ::read(Fd(native_), into, most);
        if (got >= 0)
            return {static_cast<std::size_t>(got), 0, false};
        if (errno == EAGAIN)
            return {0, 0, true};
        if (errno != EINTR)
            return {0, errno, false};
    }
}

Transfer OsFile::Write(const char* from, std::size_t size)
{
    for (;;) {
        const ssize_t put = ::write(Fd(native_), from, size);
        if (put > 0)
            return {static_cast<std::size_t>(put), 0, false};
        if (put == 0)
            return {0, EIO, false};
        if (errno == EAGAIN)
            return {0, 0, true};
        if (errno != EINTR)
            return {0, errno, false};
    }
}

void OsFile::WaitReady(bool writing, int ms) const
{
    pollfd ready{Fd(native_), static_cast<short>(writing ? POLLOUT : POLLIN), 0};
    ::poll(&ready, 1, ms);
}

bool OsFile::WaitForAWriter(int ms) const
{
    // Until a writer has come, the pipe reports neither data (POLLIN) nor a
    // writer gone (POLLHUP).
    pollfd ready{Fd(native_), POLLIN, 0};
    const int got = ::poll(&ready, 1, ms);
    // A pipe that cannot be waited for is left to the read to report.
    return got > 0 || (got < 0 && errno != EINTR);
}

int OsFile::Seek(std::uint64_t offset)
{
    return ::lseek(Fd(native_), static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
}

int OsFile::FlushPiece(std::uint64_t offset, std::size_t size)
{
    constexpr unsigned int WriteAndWait = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE
        | SYNC_FILE_RANGE_WAIT_AFTER;
    const int error = Uninterrupted([&] {
        return ::sync_file_range(Fd(native_), static_cast<off_t>(offset), static_cast<off_t>(size), WriteAndWait);
    });
    // A file system or a file that cannot be flushed in pieces.
    return error == EINVAL || error == ENOSYS || error == ESPIPE ? 0 : error;
}

int OsFile::Flush()
{
    const int error = Uninterrupted([this] { return ::fsync(Fd(native_)); });
    return error == EINVAL || error == EROFS ? 0 : error;
}

int OsFile::Cut(std::uint64_t length)
{
    return Uninterrupted([&] { return ::ftruncate(Fd(native_), static_cast<off_t>(length)); });
}

int OsFile::Reserve(std::uint64_t length, bool& reserved)
{
    reserved = false;
    // A reserve that keeps the size is not held to the process's limit on a
    // file's length, which the writes are: that one is looked at here.
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && length > limit.rlim_cur)
        return EFBIG;
    if (length == 0) {
        reserved = true;
        return 0;
    }
    // Past the end without moving the end (FALLOC_FL_KEEP_SIZE), so the
    // file keeps its length and bytes whatever happens; holes in a sparse
    // file get their room too.
    const int error = Uninterrupted(
        [&] { return ::fallocate(Fd(native_), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)); });
    if (error == EOPNOTSUPP || error == EINVAL || error == ENOSYS)
        return 0;
    reserved = error == 0;
    return error;
}

void OsFile::GiveBackRoom(const FileFacts& earlier)
{
    // Cutting the file at its own length changes none of its bytes, and
    // lets go of the blocks past it.
    FileFacts now;
    if (Describe(now) == 0 && now.allocated > earlier.allocated)
        Cut(earlier.size);
}

int OsFile::Holes(std::uint64_t length, std::vector<FileRange>& holes, bool& known) const
{
    holes.clear();
    known = false;
    // The file's extents as the file system maps them (FIEMAP), a batch at
    // a time; what lies between them is a hole. Asked with FIEMAP_FLAG_SYNC
    // once, so that bytes not yet given their blocks count as mapped.
    constexpr std::uint32_t Batch = 64;
    std::vector<std::uint64_t> room((sizeof(fiemap) + Batch * sizeof(fiemap_extent)) / sizeof(std::uint64_t) + 1);
    std::uint64_t mapped = 0;
    std::uint32_t flags = FIEMAP_FLAG_SYNC;
    while (mapped < length) {
        std::fill(room.begin(), room.end(), 0);
        auto* const map = reinterpret_cast<fiemap*>(room.data());
        map->fm_start = mapped;
        map->fm_length = length - mapped;
        map->fm_flags = flags;
        map->fm_extent_count = Batch;
        if (::ioctl(Fd(native_), FS_IOC_FIEMAP, map) != 0) {
            // A file system that cannot tell.
            if (errno == EOPNOTSUPP || errno == ENOTTY || errno == EBADR || errno == EINVAL)
                return 0;
            return errno;
        }
        flags = 0;
        const std::uint64_t before = mapped;
        bool last = map->fm_mapped_extents < Batch;
        for (std::uint32_t i = 0; i < map->fm_mapped_extents && mapped < length; ++i) {
            const fiemap_extent& extent = map->fm_extents[i];
            const std::uint64_t start = extent.fe_logical;
            if (start > mapped)
                holes.push_back(FileRange{mapped, std::min(start, length) - mapped});
            mapped = std::max<std::uint64_t>(mapped, start + extent.fe_length);
            last = last || (extent.fe_flags & FIEMAP_EXTENT_LAST) != 0;
        }
        if (last) {
            if (mapped < length)
                holes.push_back(FileRange{mapped, length - mapped});
            break;
        }
        // A map that does not move on tells nothing to go by.
        if (mapped == before)
            return 0;
    }
    known = true;
    return 0;
}

std::uint64_t OsFile::FreeRoom() const
{
    struct statvfs disk {};
    if (::fstatvfs(Fd(native_), &disk) != 0)
        return UINT64_MAX;
    // Root may fill the blocks kept back for it, anyone else only the rest.
    const auto blocks = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    return static_cast<std::uint64_t>(blocks) * disk.f_frsize;
}

int OsFile::Close()
{
    const int fd = Fd(native_);
    native_ = Closed;
    return ::close(fd) == 0 ? 0 : errno;
}

} // namespace bytrow
