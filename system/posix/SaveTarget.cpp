#include "system/SaveTarget.h"

#include <cerrno>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/NewFileName.h"
#include "system/posix/NoWriteSignals.h"

namespace bytrow {

namespace {

int Fd(const OsFile& file)
{
    return static_cast<int>(file.Get());
}

// The directory part of `path` with its last slash ("dir/" of "dir/name"),
// or "" for a name alone.
std::string DirectoryPart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The directory `path` names ("" for the current one), opened so that files
// can be made, renamed and removed in it; `readable` tells whether its names
// can be listed and it can be flushed as well, which a directory one may
// write to but not read does not allow.
OsFile::Native OpenDirectory(const std::string& path, bool& readable)
{
    const char* const name = path.empty() ? "." : path.c_str();
    int fd = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    readable = fd >= 0;
    if (fd < 0 && errno == EACCES)
        fd = ::open(name, O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

// A lock of the whole file, of the kind `type` (F_RDLCK, F_WRLCK).
struct flock WholeFileToWrite(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

// Locks the file for writing with each of the system's locks, so that every
// program that locks it, however it does, finds it taken until the save
// ends: flock, and a record lock of an open file description, which
// conflicts with the record locks of lockf and fcntl as well. 0, or
// EWOULDBLOCK where another program holds it locked; a file system that
// cannot lock is no failure.
int LockForWriting(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return EWOULDBLOCK;
    struct flock lock = WholeFileToWrite(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES))
        return EWOULDBLOCK;
    return 0;
}

// Whether the process `process` is gone. One that cannot be told apart from
// a live one (another user's, say) counts as live.
bool ProcessGone(std::uint64_t process)
{
    if (process == 0 || process > static_cast<std::uint64_t>(INT_MAX))
        return false;
    return ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

// Removes the new files that saves into the directory left behind when they
// were killed: a file of the name NewFileName gives, this user's, whose
// maker is gone and which no one holds locked (a save holds its new file
// locked from the moment it makes it). Anything else stays.
void RemoveLeftBehind(int directory)
{
    DIR* const list = ::fdopendir(::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (list == nullptr)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(list)) {
        if (NewFileMaker(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    ::closedir(list);
    for (const std::string& name : names) {
        struct stat entry {};
        if (::fstatat(directory, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(entry.st_mode)
            || entry.st_uid != ::geteuid() || !ProcessGone(*NewFileMaker(name)))
            continue;
        OsFile file(::openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        if (!file.IsOpen() || ::fstat(Fd(file), &opened) != 0 || !SameFile(entry, opened)
            || ::flock(Fd(file), LOCK_EX | LOCK_NB) != 0)
            continue;
        ::unlinkat(directory, name.c_str(), 0);
    }
}

} // namespace

struct SaveTarget::State {
    NoWriteSignals noSignals;
    // The directory the name was given in.
    OsFile nameDirectory;
    // The directory the earlier file lives in, or where the name makes a
    // file: the new file is made there. Not open where the open could not
    // tell where the earlier file lives.
    OsFile directory;
    bool directoryReadable = false;
    // The earlier file's name in `directory`.
    std::string targetName;

    OsFile earlier;
    bool exists = false;
    struct stat earlierInfo {};
    FileFacts facts;
    // The open made the earlier file: the target of a dangling link.
    bool madeEarlier = false;

    OsFile newFile;
    // The new file's name in `directory`, until it is in place or removed.
    std::string newName;
    bool done = false;
};

SaveTarget::SaveTarget() : state_(std::make_unique<State>())
{
}

SaveTarget::~SaveTarget()
{
    DropNewFile();
    State& s = *state_;
    // Nothing of the save is left: not even the empty file the open made.
    if (s.madeEarlier && !s.done && s.directory.IsOpen()) {
        struct stat now {};
        if (::fstatat(Fd(s.directory), s.targetName.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0
            && SameFile(now, s.earlierInfo) && now.st_size == 0)
            ::unlinkat(Fd(s.directory), s.targetName.c_str(), 0);
    }
}

int SaveTarget::Open(const std::string& name)
{
    State& s = *state_;
    const std::string directory = DirectoryPart(name);
    const std::string base = name.substr(directory.size());
    if (base.empty())
        return EISDIR;
    bool readable = false;
    s.nameDirectory.Reset(OpenDirectory(directory, readable));
    if (!s.nameDirectory.IsOpen())
        return errno;
    const int at = Fd(s.nameDirectory);

    struct stat entry {};
    if (::fstatat(at, base.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return errno;
        // Nothing of that name yet: the new file is made under it.
        s.directory.Reset(s.nameDirectory.Release());
        s.directoryReadable = readable;
        s.targetName = base;
        return 0;
    }
    struct stat followed {};
    const bool dangling = S_ISLNK(entry.st_mode) && ::fstatat(at, base.c_str(), &followed, 0) != 0 && errno == ENOENT;

    // Opened as a shell opens a file it writes ("echo x > b.txt"): the
    // system applies its checks on links (protected_symlinks) and on other
    // users' files in sticky directories (protected_regular,
    // protected_fifos), and through a dangling link makes the file the link
    // points to. Never truncated here, and never waiting for a pipe's reader.
    s.earlier.Reset(::openat(at, base.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
    if (!s.earlier.IsOpen())
        return errno;
    s.exists = true;
    s.madeEarlier = dangling;
    if (::fstat(Fd(s.earlier), &s.earlierInfo) != 0)
        return errno;
    if (const int error = s.earlier.Describe(s.facts); error != 0)
        return error;
    if (const int error = LockForWriting(Fd(s.earlier)); error != 0)
        return error;
    if (s.facts.kind != FileKind::Regular)
        return 0;

    if (!S_ISLNK(entry.st_mode) && SameFile(entry, s.earlierInfo)) {
        s.directory.Reset(s.nameDirectory.Release());
        s.directoryReadable = readable;
        s.targetName = base;
        return 0;
    }
    // Reached through a link: where the file lives is learnt from the open
    // file itself, and that name is taken only if it still names this file.
    char path[PATH_MAX + 1];
    const std::string link = "/proc/self/fd/" + std::to_string(Fd(s.earlier));
    const ssize_t size = ::readlink(link.c_str(), path, PATH_MAX);
    if (size <= 0 || path[0] != '/')
        return 0;
    const std::string where(path, static_cast<std::size_t>(size));
    const std::string home = DirectoryPart(where);
    const std::string leaf = where.substr(home.size());
    s.directory.Reset(OpenDirectory(home, s.directoryReadable));
    struct stat there {};
    if (!s.directory.IsOpen() || ::fstatat(Fd(s.directory), leaf.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0
        || !SameFile(there, s.earlierInfo)) {
        s.directory.Reset();
        return 0;
    }
    s.targetName = leaf;
    return 0;
}

bool SaveTarget::Exists() const
{
    return state_->exists;
}

const FileFacts& SaveTarget::Facts() const
{
    return state_->facts;
}

OsFile& SaveTarget::Earlier()
{
    return state_->earlier;
}

bool SaveTarget::NameMayBeTaken() const
{
    const State& s = *state_;
    if (!s.directory.IsOpen())
        return false;
    // In a sticky directory (mode 1000, as /tmp) only the file's owner, the
    // directory's owner and root may take its name away.
    struct stat directory {};
    if (::fstat(Fd(s.directory), &directory) != 0 || (directory.st_mode & S_ISVTX) == 0)
        return true;
    const uid_t user = ::geteuid();
    return user == 0 || s.earlierInfo.st_uid == user || directory.st_uid == user;
}

int SaveTarget::MakeNewFile()
{
    State& s = *state_;
    if (!s.directory.IsOpen())
        return EACCES;
    if (s.directoryReadable)
        RemoveLeftBehind(Fd(s.directory));
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = NewFileName(s.targetName, static_cast<std::uint64_t>(::getpid()), random());
        // Created as any new file is (0666 less the umask), and locked at
        // once: a save that finds it left behind removes it only once no
        // one holds it.
        const int fd = ::openat(Fd(s.directory), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            s.newFile.Reset(fd);
            s.newName = std::move(name);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

OsFile& SaveTarget::New()
{
    return state_->newFile;
}

bool SaveTarget::NewStandsIn()
{
    // Only root may give a file away, and a group only to its members; a
    // set-group-ID bit the system would not keep shows as a mode that
    // differs.
    State& s = *state_;
    const int fd = Fd(s.newFile);
    const struct stat& earlier = s.earlierInfo;
    const mode_t mode = earlier.st_mode & 07777;
    struct stat now {};
    // The bits first, while the file is still ours to change them.
    if (::fchmod(fd, mode) != 0 || ::fstat(fd, &now) != 0)
        return false;
    if (now.st_uid != earlier.st_uid || now.st_gid != earlier.st_gid) {
        // A change of owner clears the set-ID bits: they are given again.
        if (::fchown(fd, earlier.st_uid, earlier.st_gid) != 0 || ::fstat(fd, &now) != 0)
            return false;
        if ((now.st_mode & 07777) != mode && (::fchmod(fd, mode) != 0 || ::fstat(fd, &now) != 0))
            return false;
    }
    return now.st_uid == earlier.st_uid && now.st_gid == earlier.st_gid && (now.st_mode & 07777) == mode;
}

bool SaveTarget::NewStillStandsIn()
{
    // A write by a program without the right to keep them clears the set-ID
    // bits; an owner gives them again.
    State& s = *state_;
    const int fd = Fd(s.newFile);
    const mode_t mode = s.earlierInfo.st_mode & 07777;
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_mode & 07777) == mode)
        return true;
    return ::fchmod(fd, mode) == 0 && ::fstat(fd, &now) == 0 && (now.st_mode & 07777) == mode;
}

int SaveTarget::PutNewInPlace()
{
    State& s = *state_;
    if (::renameat(Fd(s.directory), s.newName.c_str(), Fd(s.directory), s.targetName.c_str()) != 0)
        return errno;
    s.newName.clear();
    s.done = true;
    return 0;
}

void SaveTarget::Settle()
{
    State& s = *state_;
    // A directory that cannot be flushed is no failure of the save.
    if (s.directoryReadable)
        ::fsync(Fd(s.directory));
    s.earlier.Reset();
}

void SaveTarget::DropNewFile()
{
    State& s = *state_;
    s.newFile.Reset();
    if (s.newName.empty())
        return;
    const int directory = Fd(s.directory);
    const char* const name = s.newName.c_str();
    // In a sticky directory a file given to the earlier file's owner is no
    // longer ours to remove: it is taken back first.
    if (::unlinkat(directory, name, 0) != 0 && (errno == EPERM || errno == EACCES)
        && ::fchownat(directory, name, ::geteuid(), ::getegid(), AT_SYMLINK_NOFOLLOW) == 0)
        ::unlinkat(directory, name, 0);
    s.newName.clear();
}

int SaveTarget::OpenEarlierAgain()
{
    // The earlier file stays open until the save is settled.
    return 0;
}

void SaveTarget::AfterOverwrite()
{
    // The write cleared the set-ID bits; the file's owner (and root) may give
    // them back, anyone else's write leaves them cleared, as the system wants.
    const State& s = *state_;
    if ((s.earlierInfo.st_mode & (S_ISUID | S_ISGID)) != 0)
        ::fchmod(Fd(s.earlier), s.earlierInfo.st_mode & 07777);
}

void SaveTarget::Done()
{
    state_->done = true;
}

bool SaveTarget::InPlaceMayDo(int error)
{
    // EBUSY: the earlier file is a mount point of its own.
    return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG || error == EBUSY;
}

} // namespace bytrow
