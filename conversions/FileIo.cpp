#include "conversions/FileIo.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <future>
#include <functional>
#include <new>
#include <random>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "conversions/EFCreateError.h"
#include "conversions/EFOpenError.h"
#include "conversions/EWriteError.h"

namespace bytrow {

namespace {

// Bytes read or written between two steps.
constexpr std::size_t PieceBytes = std::size_t{1} << 20;

// Bytes put on the disk between two steps while a file is flushed.
constexpr std::size_t FlushBytes = std::size_t{1} << 20;

// How long one wait for a pipe or device lasts before the step runs again.
constexpr int WaitMs = 20;

// Links followed before giving up, as the system does.
constexpr int MostLinks = 40;

// The directory part of `path` with its last slash ("dir/" of "dir/name"),
// or "" for a name alone.
std::string DirectoryPart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Closes the descriptor on every way out of a function.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }
    void Reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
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

// A new file beside the one it will replace, closed and removed again unless
// it was renamed into place.
class NewFile {
public:
    NewFile() = default;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile()
    {
        file_.Reset(-1);
        if (!path_.empty())
            Unlink(path_);
    }

    // Creates ".<name>.<random>" in the directory of `target`; 0 or the
    // system's error. Created as any new file is (0666 less the umask).
    int Create(const std::string& target)
    {
        const std::string dir = DirectoryPart(target);
        const std::string name = target.substr(dir.size());
        std::random_device seed;
        std::mt19937 random(seed());
        static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string path = dir + "." + name + ".";
            for (int i = 0; i < 8; ++i)
                path += Letters[random() % (sizeof Letters - 1)];
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                file_.Reset(fd);
                path_ = std::move(path);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    int Get() const { return file_.Get(); }
    bool Close() { return file_.Close(); }
    const std::string& Path() const { return path_; }
    // In place now: nothing left to remove.
    void Keep() { path_.clear(); }

    // Gives the new file the owner, group and permission bits of `earlier`
    // and tells whether it has all three now. Only root may give a file away,
    // and a group only to its members; a set-group-ID bit the system would
    // not keep shows as a mode that differs.
    bool StandIn(const struct stat& earlier)
    {
        const mode_t mode = earlier.st_mode & 07777;
        struct stat now {};
        // The bits first, while the file is still ours to change them.
        if (::fchmod(Get(), mode) != 0 || ::fstat(Get(), &now) != 0)
            return false;
        if (now.st_uid != earlier.st_uid || now.st_gid != earlier.st_gid) {
            // A change of owner clears the set-ID bits.
            if (::fchown(Get(), earlier.st_uid, earlier.st_gid) != 0 || ::fstat(Get(), &now) != 0
                || !KeepsBits(earlier, now))
                return false;
        }
        return now.st_uid == earlier.st_uid && now.st_gid == earlier.st_gid && (now.st_mode & 07777) == mode;
    }

    // Whether the new file still has the permission bits of `earlier`. A
    // write by a program without the right to keep them clears the set-ID
    // bits; an owner gives them again.
    bool KeepsBits(const struct stat& earlier)
    {
        struct stat now {};
        return ::fstat(Get(), &now) == 0 && KeepsBits(earlier, now);
    }

    // The same with `now` the file's state as last read, which is read again
    // if the bits have to be given back.
    bool KeepsBits(const struct stat& earlier, struct stat& now)
    {
        const mode_t mode = earlier.st_mode & 07777;
        if ((now.st_mode & 07777) == mode)
            return true;
        return ::fchmod(Get(), mode) == 0 && ::fstat(Get(), &now) == 0 && (now.st_mode & 07777) == mode;
    }

private:
    // In a sticky directory a file we gave to its earlier owner is no longer
    // ours to remove: it is taken back first.
    static void Unlink(const std::string& path)
    {
        if (::unlink(path.c_str()) == 0 || (errno != EPERM && errno != EACCES))
            return;
        if (::lchown(path.c_str(), ::geteuid(), ::getegid()) == 0)
            ::unlink(path.c_str());
    }

    FileHandle file_;
    std::string path_;
};

// While it lives, a write fails instead of ending the program with a signal:
// to a pipe whose reader has gone with EPIPE (not SIGPIPE), past the file
// size limit set on the process with EFBIG (not SIGXFSZ).
class NoWriteSignals {
public:
    NoWriteSignals()
    {
        sigemptyset(&signals_);
        sigemptyset(&takenBack_);
        sigset_t pending;
        sigpending(&pending);
        for (const int signal : {SIGPIPE, SIGXFSZ}) {
            sigaddset(&signals_, signal);
            if (sigismember(&pending, signal) != 1)
                sigaddset(&takenBack_, signal);
        }
        pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    }
    NoWriteSignals(const NoWriteSignals&) = delete;
    NoWriteSignals& operator=(const NoWriteSignals&) = delete;
    ~NoWriteSignals()
    {
        // Take back the signals our writes raised before they are let
        // through; one that was pending already is not ours.
        const timespec now{};
        while (sigtimedwait(&takenBack_, nullptr, &now) > 0) {}
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

private:
    sigset_t signals_{};
    sigset_t takenBack_{};
    sigset_t previous_{};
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
// the caller; reads and writes wait in WaitFor, where the step runs.
int OpenWithoutWaiting(const std::string& name, int flags)
{
    return ::open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
}

// Waits a little for the descriptor to be ready, then runs the step.
void WaitFor(int fd, short events, const Step& step)
{
    pollfd ready{fd, events, 0};
    ::poll(&ready, 1, WaitMs);
    if (step)
        step();
}

// A named pipe that no writer has opened yet reads as ended at once, and a
// writer coming a moment later would be lost. Until one has come, the pipe
// reports neither data (POLLIN) nor a writer gone (POLLHUP): wait for either
// a little at a time, with the step between.
void WaitForAWriter(int fd, const Step& step)
{
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int got = ::poll(&ready, 1, WaitMs);
        if (got > 0)
            return;
        // A pipe that cannot be waited for is left to the read to report.
        if (got < 0 && errno != EINTR)
            return;
        if (step)
            step();
    }
}

// Whether a read or a write that gave `result` is to be made again: at once
// after an interruption, after a wait when the file is not ready yet.
bool TryAgain(ssize_t result, int fd, short events, const Step& step)
{
    if (result >= 0)
        return false;
    if (errno == EINTR)
        return true;
    if (errno == EAGAIN) {
        WaitFor(fd, events, step);
        return true;
    }
    return false;
}

std::size_t TotalSize(std::span<const std::string_view> pieces)
{
    std::size_t total = 0;
    for (const std::string_view piece : pieces)
        total += piece.size();
    return total;
}

// Writes the pieces one after the other from the descriptor's offset, with the
// step after every PieceBytes of them.
void WriteAll(int fd, std::span<const std::string_view> pieces, const Step& step)
{
    std::size_t left = TotalSize(pieces);
    std::size_t sinceStep = 0;
    for (const std::string_view piece : pieces) {
        std::size_t done = 0;
        while (done < piece.size()) {
            const std::size_t size = std::min(PieceBytes - sinceStep, piece.size() - done);
            const ssize_t put = ::write(fd, piece.data() + done, size);
            if (TryAgain(put, fd, POLLOUT, step))
                continue;
            if (put <= 0)
                ThrowWriteError();
            const auto count = static_cast<std::size_t>(put);
            done += count;
            left -= count;
            sinceStep += count;
            if (sinceStep == PieceBytes) {
                sinceStep = 0;
                if (step && left > 0)
                    step();
            }
        }
    }
}

// Runs the step where the work under way may not stop halfway (the earlier
// file being overwritten, a call the system has to finish): a stop it throws
// is kept, and the first stop is thrown by Rethrow once the work is done.
class HeldStop {
public:
    explicit HeldStop(const Step& step) : step_(step) {}
    void operator()()
    {
        try {
            step_();
        } catch (...) {
            if (!stop_)
                stop_ = std::current_exception();
        }
    }
    bool Stopped() const { return stop_ != nullptr; }
    void Rethrow() const
    {
        if (stop_)
            std::rethrow_exception(stop_);
    }

private:
    const Step& step_;
    std::exception_ptr stop_;
};

// Makes the system call `call` makes again for as long as a signal interrupts
// it; 0, or the error of the first failure that is no interruption.
template <class Call>
int Uninterrupted(Call call)
{
    while (call() != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Runs `call`, which may keep the system busy for a good while (the last of
// a big file going to the disk, the blocks of a big file given back), on a
// thread of its own, and the step every WaitMs meanwhile, so the window of
// the caller keeps answering. The call always runs to its end: once the step
// asks for a stop it runs no more, and the stop is thrown after the call.
template <class Call>
void WhileTheSystemWorks(Call call, const Step& step)
{
    if (!step) {
        call();
        return;
    }
    std::future<void> done = std::async(std::launch::async, std::move(call));
    HeldStop held(step);
    while (done.wait_for(std::chrono::milliseconds(WaitMs)) != std::future_status::ready) {
        if (!held.Stopped())
            held();
    }
    done.get();
    held.Rethrow();
}

// Puts the first `length` bytes of a file on the disk, FlushBytes at a time
// with the step between, so a slow disk does not hold the caller for the whole
// file at once; the fsync at the end then has little left to do and makes the
// file's length and times last as well. A file system or file that cannot be
// flushed (EINVAL, EROFS) is no failure.
void FlushToDisk(int fd, std::size_t length, const Step& step)
{
    constexpr unsigned int WriteAndWait = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE
        | SYNC_FILE_RANGE_WAIT_AFTER;
    for (std::size_t done = 0; done < length;) {
        const std::size_t piece = std::min(FlushBytes, length - done);
        const int error = Uninterrupted(
            [&] { return ::sync_file_range(fd, static_cast<off_t>(done), static_cast<off_t>(piece), WriteAndWait); });
        if (error == EINVAL || error == ENOSYS || error == ESPIPE)
            break;
        if (error != 0)
            ThrowWriteError();
        done += piece;
        if (step)
            step();
    }
    WhileTheSystemWorks(
        [fd] {
            const int error = Uninterrupted([fd] { return ::fsync(fd); });
            if (error != 0 && error != EINVAL && error != EROFS)
                ThrowWriteError();
        },
        step);
}

// A device or a pipe takes the bytes as they come; nothing is flushed.
void WriteAsTheyCome(FileHandle& file, std::span<const std::string_view> pieces, const Step& step)
{
    WriteAll(file.Get(), pieces, step);
    if (!file.Close())
        ThrowWriteError();
}

// Room reserved past the end of the file `info` describes, which no one can
// see and which would keep a full disk full, given back when the save does
// not go on: cutting the file at its own length changes none of its bytes.
void GiveBackRoom(int fd, const struct stat& info)
{
    struct stat now {};
    if (::fstat(fd, &now) == 0 && now.st_blocks > info.st_blocks) {
        [[maybe_unused]] const int released = ::ftruncate(fd, info.st_size);
    }
}

// Makes sure `length` bytes from the start of the regular file `info` describes
// will fit before any of it is overwritten; a full disk, a quota or the file
// size limit fails the save here, while the file is as it was. The room is
// reserved past the end without moving the end (FALLOC_FL_KEEP_SIZE), so the
// earlier file keeps its length and bytes whatever happens; holes in a sparse
// file get their room too. Where the file system cannot reserve, the write
// goes on without.
void ReserveRoom(int fd, const struct stat& info, std::size_t length)
{
    // A reserve that keeps the size is not held to the process's limit on a
    // file's length, which the writes are: that one is looked at here.
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && length > limit.rlim_cur)
        ThrowWriteError();
    if (length == 0)
        return;
    const int error = Uninterrupted(
        [&] { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)); });
    if (error == 0 || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS)
        return;
    // A reserve that failed midway may have kept what it took.
    GiveBackRoom(fd, info);
    ThrowWriteError();
}

// Writes the pieces over the regular file `info` describes where it stands.
// Nothing of the earlier file changes until its room is reserved and the
// step has had its last chance to stop the save. From the first overwritten
// byte on, the earlier file cannot come back, and a stop would leave a file
// that is neither the earlier one nor the new one: every byte is written, the
// file cut to its new length and flushed first, and a stop asked for on the
// way is thrown after that (see HeldStop); the step keeps running meanwhile,
// so the caller keeps answering.
void OverwriteInPlace(FileHandle& file, const struct stat& info, std::span<const std::string_view> pieces,
    const Step& step)
{
    const std::size_t length = TotalSize(pieces);
    ReserveRoom(file.Get(), info, length);
    if (step) {
        try {
            step();
        } catch (...) {
            GiveBackRoom(file.Get(), info);
            throw;
        }
    }
    HeldStop held(step);
    const Step heldStep = step ? Step(std::ref(held)) : Step();
    // The descriptor was just opened: it stands at the start of the file.
    WriteAll(file.Get(), pieces, heldStep);
    if (::ftruncate(file.Get(), static_cast<off_t>(length)) != 0)
        ThrowWriteError();
    // The write cleared the set-ID bits; the file's owner (and root) may give
    // them back, anyone else's write leaves them cleared, as the system wants.
    if ((info.st_mode & (S_ISUID | S_ISGID)) != 0)
        ::fchmod(file.Get(), info.st_mode & 07777);
    FlushToDisk(file.Get(), length, heldStep);
    if (!file.Close())
        ThrowWriteError();
    held.Rethrow();
}

// Whether renaming over the file `info` describes would be refused: in a
// sticky directory (mode 1000, as /tmp) only the file's owner, the
// directory's owner and root may take its name away.
bool StickyDirectoryKeepsName(const std::string& target, const struct stat& info)
{
    const std::string dir = DirectoryPart(target);
    struct stat directory {};
    if (::stat(dir.empty() ? "." : dir.c_str(), &directory) != 0 || (directory.st_mode & S_ISVTX) == 0)
        return false;
    const uid_t user = ::geteuid();
    return user != 0 && info.st_uid != user && directory.st_uid != user;
}

// The file a name finally stands for, following symbolic links (relative ones
// from the link's own directory). A dangling link gives the missing file it
// points to.
std::string FollowLinks(const std::string& name)
{
    std::string path = name;
    for (int link = 0; link < MostLinks; ++link) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::vector<char> target(static_cast<std::size_t>(std::max<off_t>(info.st_size, PATH_MAX)) + 1);
        const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
        if (size < 0 || static_cast<std::size_t>(size) >= target.size())
            return path;
        const std::string to(target.data(), static_cast<std::size_t>(size));
        path = to.front() == '/' ? to : DirectoryPart(path) + to;
    }
    return path;
}

// Makes a rename in the directory of `path` last across a power cut; a
// directory that cannot be flushed is no failure of the save.
void FlushDirectoryOf(const std::string& path)
{
    const std::string dir = DirectoryPart(path);
    FileHandle directory(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0)
        ::fsync(directory.Get());
}

// Writes the pieces to a new file beside `target` and renames it over the
// earlier file `earlier` and `info` describe, if there is one. False where the
// earlier file is to be written in place instead: the new file is gone again
// then, before that is tried.
bool ReplaceBeside(const std::string& name, const std::string& target, const FileHandle& earlier,
    const struct stat& info, std::span<const std::string_view> pieces, const Step& step)
{
    NewFile replacement;
    if (const int error = replacement.Create(target); error != 0) {
        // A directory we may not write to can still hold a file we may write.
        if ((error != EACCES && error != EPERM && error != EROFS) || earlier.Get() < 0)
            ThrowCreateError(name, error);
        return false;
    }
    // A new file that would change the earlier one's owner, group or
    // permission bits is no stand-in for it.
    if (earlier.Get() >= 0 && !replacement.StandIn(info))
        return false;
    WriteAll(replacement.Get(), pieces, step);
    if (earlier.Get() >= 0 && !replacement.KeepsBits(info))
        return false;
    // Every byte on the disk before the name moves to it.
    FlushToDisk(replacement.Get(), TotalSize(pieces), step);
    if (!replacement.Close())
        ThrowWriteError();
    if (::rename(replacement.Path().c_str(), target.c_str()) != 0) {
        // Refused where StickyDirectoryKeepsName could not tell (root without
        // the right to rename others' files, a security module): the earlier
        // file is still ours to write.
        const int error = errno;
        if ((error != EPERM && error != EACCES) || earlier.Get() < 0)
            ThrowCreateError(name, error);
        return false;
    }
    replacement.Keep();
    FlushDirectoryOf(target);
    return true;
}

// What the system reports as the memory it can still give, in bytes.
std::size_t AvailableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::size_t kb = 0;
    std::string unit;
    while (meminfo >> key >> kb >> unit) {
        if (key == "MemAvailable:")
            return kb * 1024;
    }
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize) : SIZE_MAX;
}

} // namespace

std::size_t MemoryForInput()
{
    std::size_t memory = AvailableMemory();
    // A limit set on this process counts as well.
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            memory = std::min(memory, static_cast<std::size_t>(limit.rlim_cur));
    }
    return memory / 4;
}

std::string ReadFileBytes(const std::string& name, const ReadOptions& options)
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
    if (S_ISFIFO(info.st_mode))
        WaitForAWriter(file.Get(), options.step);
    const bool regular = S_ISREG(info.st_mode);
    if (regular && static_cast<std::uintmax_t>(info.st_size) > options.mostBytes && !options.untilNul)
        ThrowOpenError(name, ENOMEM);

    std::string bytes;
    try {
        // A regular file's size is known: room for it and one byte more, in
        // which the end shows, and nothing is moved while it is read.
        if (regular && info.st_size > 0)
            bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), options.mostBytes) + 1);
        for (;;) {
            const std::size_t start = bytes.size();
            const std::size_t room = bytes.capacity() - start;
            const std::size_t piece = room > 0 ? std::min(room, PieceBytes) : PieceBytes;
            bytes.resize(start + piece);
            const ssize_t got = ::read(file.Get(), bytes.data() + start, piece);
            bytes.resize(start + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
            if (TryAgain(got, file.Get(), POLLIN, options.step))
                continue;
            if (got < 0)
                ThrowOpenError(name, errno);
            if (got == 0)
                break;
            if (options.untilNul) {
                if (const std::size_t nul = bytes.find('\0', start); nul != std::string::npos) {
                    bytes.resize(nul);
                    break;
                }
            }
            if (bytes.size() > options.mostBytes)
                ThrowOpenError(name, ENOMEM);
            if (options.step)
                options.step();
        }
        // Much more room than text is left after a cut at a NUL, or after a
        // short read from a pipe or a device into a whole piece of room.
        if (bytes.capacity() - bytes.size() > bytes.size())
            bytes.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        ThrowOpenError(name, ENOMEM);
    }
    return bytes;
}

void WriteFileBytes(const std::string& name, std::string_view bytes, const Step& step)
{
    const std::string_view pieces[] = {bytes};
    WriteFileBytes(name, pieces, step);
}

void WriteFileBytes(const std::string& name, std::span<const std::string_view> pieces, const Step& step)
{
    const std::string target = FollowLinks(name);
    const NoWriteSignals noSignals;

    // The earlier file, if there is one, opened for writing: that it may be
    // written is asked of it, not of the directory, and a lock another
    // program holds on it refuses the save before anything changes.
    FileHandle earlier(OpenWithoutWaiting(target, O_WRONLY));
    struct stat info {};
    if (earlier.Get() < 0) {
        if (errno != ENOENT)
            ThrowCreateError(name, errno);
    } else {
        if (LockRefused(earlier.Get(), LOCK_EX))
            ThrowCreateError(name, errno);
        if (::fstat(earlier.Get(), &info) != 0)
            ThrowCreateError(name, errno);
        if (!S_ISREG(info.st_mode)) {
            WriteAsTheyCome(earlier, pieces, step);
            return;
        }
        if (StickyDirectoryKeepsName(target, info)) {
            OverwriteInPlace(earlier, info, pieces, step);
            return;
        }
    }

    if (!ReplaceBeside(name, target, earlier, info, pieces, step)) {
        OverwriteInPlace(earlier, info, pieces, step);
        return;
    }
    // The earlier file is gone once it is closed: a big one takes a while to
    // give its blocks back.
    if (earlier.Get() >= 0)
        WhileTheSystemWorks([&earlier] { earlier.Close(); }, step);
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
    while (!result.empty() && (static_cast<unsigned char>(result.back()) <= 0x20 || result.back() == '.'))
        result.pop_back();
    return result;
}

} // namespace bytrow
