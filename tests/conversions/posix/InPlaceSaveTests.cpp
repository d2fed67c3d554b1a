// A save replaces the file by a new one only where the new file can stand in
// for it: the same owner, group and permission bits, and a name that may be
// taken over. Elsewhere the earlier file is written in place: it keeps its
// owner, a full disk fails the save before any of its bytes changes, and a
// stop never leaves it half written.
//
// Most cases need files of other users and a saver who is not root: they run
// as root, give the files away, and save in a child process that has become
// an unprivileged user.

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "conversions/FileIo.h"
#include "tests/support/posix/ChildProcess.h"
#include "tests/support/NamedRow.h"
#include "tests/support/StopRequested.h"
#include "tests/support/posix/KernelSetting.h"
#include "tests/support/posix/SmallDisk.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/TestFiles.h"

namespace bytrow::test {

namespace {

constexpr uid_t Root = 0;

// Bytes enough for several pieces of a write.
std::string NewBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('A' + i % 26);
    return bytes;
}

// Who owns a file and its permission bits.
struct Ownership {
    uid_t user;
    gid_t group;
    mode_t mode;
    bool operator==(const Ownership&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Ownership& owner)
    {
        return out << owner.user << ':' << owner.group << " mode " << std::oct << owner.mode << std::dec;
    }
};

Ownership OwnershipOf(const std::string& name)
{
    struct stat info {};
    EXPECT_EQ(::stat(name.c_str(), &info), 0) << name;
    return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

// The room the file takes on the disk, in blocks of 512 bytes.
blkcnt_t BlocksOf(const std::string& name)
{
    struct stat info {};
    EXPECT_EQ(::stat(name.c_str(), &info), 0) << name;
    return info.st_blocks;
}

void GiveAway(const std::string& name, const Ownership& owner)
{
    ASSERT_EQ(::chown(name.c_str(), owner.user, owner.group), 0) << name;
    ASSERT_EQ(::chmod(name.c_str(), owner.mode), 0) << name;
}

// The saver stays root.
void StayRoot()
{
}

void BecomeNobody()
{
    BecomeUnprivileged(Nobody, NoGroup);
}

// Root that may still give files away but no longer rename other users'
// files in a sticky directory, which needs CAP_FOWNER: no look at the
// directory can tell, only the rename does.
void RootWithoutFowner()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        throw std::runtime_error("capget failed");
    data[CAP_TO_INDEX(CAP_FOWNER)].effective &= ~CAP_TO_MASK(CAP_FOWNER);
    if (::syscall(SYS_capset, &header, data) != 0)
        throw std::runtime_error("capset failed");
}

// ---- Who may replace the file -----------------------------------------------

struct SaverRow : NamedRow {
    // The directory "out" holding "b.txt".
    Ownership directory;
    Ownership file;
    void (*becomeSaver)();
    // Written in place, or replaced by a new file.
    bool inPlace;
};

using WhoSaves = TempDirTestWithParam<SaverRow>;

TEST_P(WhoSaves, KeepsTheOwnerGroupAndPermissionBits)
{
    if (!RunAsRoot())
        GTEST_SKIP() << "giving files to other users needs root";
    const SaverRow& row = GetParam();
    // Where the kernel protects other users' files in sticky directories,
    // no one may write them there (see KernelProtection).
    const KernelSetting unprotected("fs/protected_regular", "0");
    if ((row.directory.mode & 01000) != 0 && !unprotected.Holds())
        GTEST_SKIP() << "fs.protected_regular is set and cannot be changed here";
    ASSERT_EQ(::mkdir("out", 0755), 0);
    PutFile("out/b.txt", "earlier bytes");
    GiveAway("out/b.txt", row.file);
    GiveAway("out", row.directory);
    // A second name for the earlier file shows which way it was saved: a
    // replaced file leaves it the earlier bytes, in place it shows the new.
    ASSERT_EQ(::link("out/b.txt", "twin.txt"), 0);
    ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);

    const std::string outcome = InChild(row.becomeSaver, [] { bytrow::WriteFileBytes("out/b.txt", "0x55,\r\n"); });
    EXPECT_EQ(outcome, "done");
    EXPECT_EQ(FileBytes("out/b.txt"), "0x55,\r\n");
    EXPECT_EQ(OwnershipOf("out/b.txt"), row.file);
    EXPECT_EQ(FileNames("out"), (std::set<std::string>{"b.txt"}));
    EXPECT_EQ(FileBytes("twin.txt"), row.inPlace ? "0x55,\r\n" : "earlier bytes");
}

INSTANTIATE_TEST_SUITE_P(Owners, WhoSaves,
    ::testing::Values(
        // Another user's writable file in /tmp or the like: the name may not
        // be taken from it.
        SaverRow{"OtherUsersFileInAStickyDirectory", {Root, Root, 01777}, {OtherUser, OtherGroup, 0666}, BecomeNobody,
            true},
        // A new file would be the saver's: root's file would change hands.
        SaverRow{"RootsFileInTheSaversDirectory", {Nobody, NoGroup, 0755}, {Root, Root, 0666}, BecomeNobody, true},
        SaverRow{"OwnFileOfAnotherGroup", {Nobody, NoGroup, 0755}, {Nobody, OtherGroup, 0664}, BecomeNobody, true},
        SaverRow{"OwnFileInOwnDirectory", {Nobody, NoGroup, 0755}, {Nobody, NoGroup, 0640}, BecomeNobody, false},
        SaverRow{"OwnSetGroupIdFileInARootDirectory", {Root, Root, 0755}, {Nobody, NoGroup, 02770}, BecomeNobody, true},
        SaverRow{"OwnSetGroupIdFileInOwnDirectory", {Nobody, NoGroup, 0755}, {Nobody, NoGroup, 02750}, BecomeNobody,
            false},
        // Root may give the new file any owner and take any name.
        SaverRow{"OtherUsersFileSavedByRoot", {Root, Root, 0755}, {OtherUser, OtherGroup, 0640}, StayRoot, false},
        SaverRow{"OtherUsersFileInAStickyDirectorySavedByRoot", {Nobody, NoGroup, 01777},
            {OtherUser, OtherGroup, 04755}, StayRoot, false},
        // The new file is written, and then the rename is refused.
        SaverRow{"OtherUsersFileInAStickyDirectoryRootMayNotRename", {Nobody, NoGroup, 01777},
            {OtherUser, OtherGroup, 0644}, RootWithoutFowner, true}),
    RowName);

// ---- What the kernel protects -------------------------------------------------

// The kernel refuses to follow another user's link in a sticky directory
// anyone may write (fs.protected_symlinks), and to write another user's file
// there (fs.protected_regular), to root as well: a save is refused exactly
// where a shell's "echo x > sticky/b.txt" of the same user would be.
struct ProtectionRow : NamedRow {
    const char* setting; // under /proc/sys
    const char* value;
    // Makes "sticky/b.txt" in the sticky directory "sticky", for the files
    // of the root-only directory "secret".
    void (*arrange)();
    // The file the save writes where it is let through.
    const char* written;
    bool refused;
};

void OtherUsersLink(const char* to)
{
    ASSERT_EQ(::symlink(to, "sticky/b.txt"), 0);
    ASSERT_EQ(::lchown("sticky/b.txt", OtherUser, OtherGroup), 0);
}

void OtherUsersLinkToASecretFile()
{
    PutFile("secret/rows.txt", "root's own rows");
    OtherUsersLink("../secret/rows.txt");
}

void OtherUsersDanglingLink()
{
    OtherUsersLink("../secret/made.txt");
}

void OwnLinkToASecretFile()
{
    PutFile("secret/rows.txt", "root's own rows");
    ASSERT_EQ(::symlink("../secret/rows.txt", "sticky/b.txt"), 0);
}

void OtherUsersFile()
{
    PutFile("sticky/b.txt", "another user's rows");
    GiveAway("sticky/b.txt", {OtherUser, OtherGroup, 0666});
}

// What the two directories hold, name and bytes.
std::string Contents()
{
    std::string seen;
    for (const char* dir : {"sticky", "secret"})
        for (const std::string& name : FileNames(dir)) {
            const std::string path = std::string(dir) + "/" + name;
            struct stat info {};
            seen += path + (::stat(path.c_str(), &info) == 0 ? "=" + FileBytes(path) : " (dangling)") + "; ";
        }
    return seen;
}

using KernelProtection = TempDirTestWithParam<ProtectionRow>;

TEST_P(KernelProtection, RefusesTheSaveWhereAShellIsRefused)
{
    const ProtectionRow& row = GetParam();
    if (!RunAsRoot())
        GTEST_SKIP() << "files of other users need root";
    const KernelSetting setting(row.setting, row.value);
    if (!setting.Holds())
        GTEST_SKIP() << row.setting << " cannot be set to " << row.value << " here";
    ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir("sticky", 0755), 0);
    ASSERT_EQ(::chmod("sticky", 01777), 0);
    ASSERT_EQ(::mkdir("secret", 0700), 0);
    row.arrange();
    const std::string before = Contents();

    const std::string outcome = InChild(StayRoot, [] { bytrow::WriteFileBytes("sticky/b.txt", "0x55,\r\n"); });

    if (row.refused) {
        EXPECT_EQ(outcome,
            "EFCreateError: Cannot create file \"" + (Dir() / "sticky/b.txt").string() + "\". Permission denied");
        EXPECT_EQ(Contents(), before);
    } else {
        EXPECT_EQ(outcome, "done");
        EXPECT_EQ(FileBytes(row.written), "0x55,\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, KernelProtection,
    ::testing::Values(
        ProtectionRow{"OtherUsersLink", "fs/protected_symlinks", "1", OtherUsersLinkToASecretFile, "", true},
        ProtectionRow{"OtherUsersDanglingLink", "fs/protected_symlinks", "1", OtherUsersDanglingLink, "", true},
        ProtectionRow{"OtherUsersFile", "fs/protected_regular", "1", OtherUsersFile, "", true},
        // The same saves where the kernel does not protect: let through.
        ProtectionRow{"OtherUsersLinkUnprotected", "fs/protected_symlinks", "0", OtherUsersLinkToASecretFile,
            "secret/rows.txt", false},
        ProtectionRow{"OtherUsersDanglingLinkUnprotected", "fs/protected_symlinks", "0", OtherUsersDanglingLink,
            "secret/made.txt", false},
        ProtectionRow{"OtherUsersFileUnprotected", "fs/protected_regular", "0", OtherUsersFile, "sticky/b.txt", false},
        // One's own link is followed wherever it is.
        ProtectionRow{"OwnLink", "fs/protected_symlinks", "1", OwnLinkToASecretFile, "secret/rows.txt", false}),
    RowName);

// ---- A full disk --------------------------------------------------------------

// The earlier file, written in place, is smaller than the room there is; the
// new one is larger.
std::string EarlierBytes()
{
    return std::string(10000, 'e');
}

// Puts the earlier file `name` on the disk and tells its bytes.
std::string PutEarlierBytes(const std::string& name)
{
    PutFile(name, EarlierBytes());
    return EarlierBytes();
}

// Fills the disk "disk" up but for about `left` bytes.
void FillDiskLeaving(off_t left)
{
    const int fd = ::open("disk/filler", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::string block(64 * 1024, 'f');
    off_t size = 0;
    for (ssize_t put = 0; fd >= 0 && (put = ::write(fd, block.data(), block.size())) > 0;)
        size += put;
    if (fd < 0 || ::ftruncate(fd, std::max<off_t>(size - left, 0)) != 0)
        throw std::runtime_error("cannot fill the disk");
    ::close(fd);
}

// A sparse earlier file, a hole and then its bytes, on a disk with a few
// blocks left: the new bytes, fewer than the earlier ones, land on the hole,
// where each needs a block of the disk before it can be written.
std::string PutSparseEarlierBytes(const std::string& name)
{
    const std::string bytes(256 * 1024, 'e');
    const off_t hole = 512 * 1024;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const bool put = fd >= 0 && ::pwrite(fd, bytes.data(), bytes.size(), hole) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0)
        ::close(fd);
    if (!put)
        throw std::runtime_error("cannot put a sparse file");
    FillDiskLeaving(16 * 1024);
    return std::string(static_cast<std::size_t>(hole), '\0') + bytes;
}

struct FullDiskRow : NamedRow {
    // Makes "disk", a directory with less room than the new file needs.
    void (*makeDisk)();
    // Puts the earlier file there and tells its bytes.
    std::string (*putEarlier)(const std::string& name) = PutEarlierBytes;
    std::size_t newSize = 3 << 20;
    // The new bytes come in pieces of this many, as a memo's text comes in
    // blocks: each is written on its own. 0: in one piece.
    std::size_t pieceSize = 0;
};

void DiskOfTheFileSizeLimit()
{
    if (::mkdir("disk", 0755) != 0)
        throw std::runtime_error("cannot make disk");
    LimitFileSize(64 * 1024);
}

// A file system of a megabyte, seen by this process alone.
void SmallFileSystem()
{
    MountSmallTmpfs("disk");
}

// Two megabytes of ext2, which cannot reserve room before it is written.
void SmallExt2FileSystem()
{
    MountSmallExt2("disk");
}

using FullDiskInPlace = TempDirTestWithParam<FullDiskRow>;

TEST_P(FullDiskInPlace, FailsBeforeAnyByteOfTheEarlierFileChanges)
{
    const FullDiskRow& row = GetParam();
    if (!RunAsRoot() && row.makeDisk != DiskOfTheFileSizeLimit)
        GTEST_SKIP() << "mounting a file system needs root";
    ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
    const std::string bytes = NewBytes(row.newSize);
    std::vector<std::string_view> pieces;
    const std::size_t pieceSize = row.pieceSize == 0 ? bytes.size() : row.pieceSize;
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize)
        pieces.push_back(std::string_view(bytes).substr(at, pieceSize));
    // The files are looked at from the child: a file system mounted there is
    // gone once it ends.
    std::string earlier;
    const std::string outcome = InChild(
        [&] {
            row.makeDisk();
            ::mkdir("disk/locked", 0755);
            earlier = row.putEarlier("disk/locked/b.bin");
            ::chmod("disk/locked/b.bin", 0666);
            // No new file can be made beside it: written in place.
            ::chmod("disk/locked", 0555);
            BecomeNobody();
        },
        [&pieces] { bytrow::WriteFileBytes("disk/locked/b.bin", pieces); },
        [&earlier] {
            std::string seen;
            if (FileBytes("disk/locked/b.bin") != earlier)
                seen += "; the earlier file changed";
            if (FileNames("disk/locked") != std::set<std::string>{"b.bin"})
                seen += "; another file is left";
            return seen;
        });
    // Not run as root, the directory could not be removed after the test.
    ::chmod("disk/locked", 0755);
    if (outcome == "other: no small file system")
        GTEST_SKIP() << "no file system can be mounted here";
    EXPECT_EQ(outcome, "EWriteError: Stream write error");
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskInPlace,
    ::testing::Values(FullDiskRow{"FileSizeLimit", DiskOfTheFileSizeLimit},
        FullDiskRow{"FullFileSystem", SmallFileSystem},
        // The room cannot be reserved there: the new bytes past the earlier
        // end go first, and the disk fills up on them.
        FullDiskRow{"FullFileSystemThatCannotReserve", SmallExt2FileSystem},
        // Nor for the new bytes that go over a hole of the earlier file.
        FullDiskRow{"HoleOnAFullFileSystemThatCannotReserve", SmallExt2FileSystem, PutSparseEarlierBytes, 128 * 1024,
            4096}),
    RowName);

// ---- A stop from the step -----------------------------------------------------

struct StopRow : NamedRow {
    // The step's run that asks for the stop.
    int stopAt;
    // What the file holds afterwards: the earlier bytes, or every new one.
    bool newBytes;
    // How the save ends, as InChild tells it.
    std::string outcome = "other: Operation aborted";
    // The program is asked from outside to end instead (kill), by this
    // signal.
    int signal = 0;
    // The stop comes from a finishing step: the caller takes the overwrite,
    // once begun, as the save done.
    bool finishing = false;
    // The program is ended by exit() instead, as a library may end it.
    bool exits = false;
};

using StopInPlace = TempDirTestWithParam<StopRow>;

// Until its first byte is overwritten the earlier file can stay as it was;
// after that, only the whole new file is a file the user asked for.
TEST_P(StopInPlace, LeavesAWholeFile)
{
    const StopRow& row = GetParam();
    ASSERT_EQ(::mkdir("locked", 0755), 0);
    PutFile("locked/b.bin", EarlierBytes());
    ASSERT_EQ(::chmod("locked/b.bin", 0666), 0);
    ASSERT_EQ(::chmod("locked", 0555), 0);
    ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
    const blkcnt_t blocks = BlocksOf("locked/b.bin");
    const std::string outcome = InChild(BecomeNobody, [&row] {
        int steps = 0;
        const bytrow::Step stop = [&] {
            if (row.exits) {
                if (++steps == row.stopAt)
                    std::exit(1);
            } else if (row.signal == 0) {
                StopAt{row.stopAt, &steps}();
            } else if (++steps == row.stopAt) {
                ::kill(::getpid(), row.signal);
            }
        };
        if (row.finishing)
            bytrow::WriteFileBytes("locked/b.bin", NewBytes(5 << 20), {.step = [] {}, .finishing = stop});
        else
            bytrow::WriteFileBytes("locked/b.bin", NewBytes(5 << 20), {.step = stop});
    });
    ASSERT_EQ(::chmod("locked", 0755), 0);
    // The stop still ends the command.
    EXPECT_EQ(outcome, row.outcome);
    const std::string bytes = FileBytes("locked/b.bin");
    EXPECT_TRUE(bytes == (row.newBytes ? NewBytes(5 << 20) : EarlierBytes())) << bytes.size() << " bytes";
    EXPECT_EQ(FileNames("locked"), (std::set<std::string>{"b.bin"}));
    // Room taken for the new bytes and not used would keep the disk full
    // without anyone seeing why.
    if (!row.newBytes) {
        EXPECT_LE(BlocksOf("locked/b.bin"), blocks);
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, StopInPlace,
    ::testing::Values(StopRow{"BeforeTheFirstByte", 1, false}, StopRow{"MidWrite", 3, true},
        // Ended from outside before any byte changed: nothing waits.
        StopRow{"EndedBeforeTheFirstByte", 1, false, "ended by signal 15", SIGTERM},
        // From outside in the middle: the program ends once the file is
        // whole, whichever request it was.
        StopRow{"TerminatedMidWrite", 3, true, "ended by signal 15", SIGTERM},
        StopRow{"InterruptedMidWrite", 3, true, "ended by signal 2", SIGINT},
        StopRow{"HungUpMidWrite", 3, true, "ended by signal 1", SIGHUP},
        // Ended by exit() in the middle: the program writes the file whole
        // on its way out, and has nothing to tell.
        StopRow{"ExitMidWrite", 3, true, "", 0, false, true},
        // Past the point of no return a stop changes nothing.
        StopRow{"MidWriteWhileFinishing", 3, true, "done", 0, true}),
    RowName);

} // namespace

} // namespace bytrow::test
