// Saving replaces a file only once every byte of the new one is on the disk:
// a failed or stopped save leaves the earlier file exactly as it was, and no
// half-written file behind.

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "conversions/EFCreateError.h"
#include "conversions/EWriteError.h"
#include "conversions/FileIo.h"
#include "system/NewFileName.h"
#include "tests/support/posix/FullDevice.h"
#include "tests/support/posix/HeldDirectoryFlushes.h"
#include "tests/support/posix/HeldFileLock.h"
#include "tests/support/posix/ChildProcess.h"
#include "tests/support/posix/SlowDisk.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/NamedRow.h"
#include "tests/support/StopRequested.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/TestFiles.h"

namespace bytrow::test {

namespace {

namespace fs = std::filesystem;

// Bytes enough for several pieces of a write.
std::string NewBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('A' + i % 26);
    return bytes;
}

mode_t Permissions(const std::string& name)
{
    struct stat info {};
    EXPECT_EQ(::stat(name.c_str(), &info), 0) << name;
    return info.st_mode & 07777;
}

using SafeSave = TempDirTest;

TEST_F(SafeSave, ReplacesTheFileWithExactlyTheNewBytes)
{
    PutFile("b.txt", NewBytes(5000));
    bytrow::WriteFileBytes("b.txt", "0x55,\r\n");
    EXPECT_EQ(FileBytes("b.txt"), "0x55,\r\n");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.txt"}));
}

TEST_F(SafeSave, FullDiskMidFileKeepsTheEarlierFile)
{
    PutFile("b.txt", "earlier rows\r\n");
    const std::string outcome = InChild([] { LimitFileSize(64 * 1024); },
        [] { bytrow::WriteFileBytes("b.txt", NewBytes(3 << 20)); });
    EXPECT_EQ(outcome, "EWriteError: Stream write error");
    EXPECT_EQ(FileBytes("b.txt"), "earlier rows\r\n");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.txt"}));
}

TEST_F(SafeSave, FullDiskMidFileLeavesNoFileWhereThereWasNone)
{
    const std::string outcome = InChild([] { LimitFileSize(1000); },
        [] { bytrow::WriteFileBytes("b.bin", NewBytes(5000)); });
    EXPECT_EQ(outcome, "EWriteError: Stream write error");
    EXPECT_TRUE(FileNames().empty());
}

// Without the signal ignored, as a program started under "ulimit -f" runs.
TEST_F(SafeSave, FileSizeLimitFailsTheSaveInsteadOfEndingTheProgram)
{
    PutFile("b.txt", "earlier rows\r\n");
    const std::string outcome = InChild(
        [] {
            const rlimit limit{64 * 1024, 64 * 1024};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                throw std::runtime_error("setrlimit failed");
        },
        [] { bytrow::WriteFileBytes("b.txt", NewBytes(3 << 20)); });
    EXPECT_EQ(outcome, "EWriteError: Stream write error");
    EXPECT_EQ(FileBytes("b.txt"), "earlier rows\r\n");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.txt"}));
}

TEST_F(SafeSave, StoppedByTheStepKeepsTheEarlierFile)
{
    PutFile("b.bin", "earlier");
    int steps = 0;
    EXPECT_THROW(bytrow::WriteFileBytes("b.bin", NewBytes(5 << 20), {.step = StopAt{2, &steps}}), StopRequested);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(FileBytes("b.bin"), "earlier");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.bin"}));
}

// Ended by exit() in the middle of a save, as a library may end the program
// (Qt when the X server goes away): the earlier file stays, and the new one
// goes with the program.
TEST_F(SafeSave, EndedByExitMidwayLeavesTheEarlierFileAndNothingElse)
{
    PutFile("b.bin", "earlier");
    const std::string outcome = InChild([] {},
        [] {
            int steps = 0;
            bytrow::WriteFileBytes("b.bin", NewBytes(5 << 20), {.step = [&steps] {
                if (++steps == 2)
                    std::exit(1);
            }});
        });
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(FileBytes("b.bin"), "earlier");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.bin"}));
}

TEST_F(SafeSave, KeepsTheEarlierFilesPermissionBits)
{
    PutFile("b.bin", "earlier");
    ASSERT_EQ(::chmod("b.bin", 0640), 0);
    bytrow::WriteFileBytes("b.bin", "\x55");
    EXPECT_EQ(Permissions("b.bin"), 0640u);
}

TEST_F(SafeSave, NewFileGetsTheUsualPermissions)
{
    const mode_t previous = ::umask(027);
    bytrow::WriteFileBytes("b.bin", "\x55");
    ::umask(previous);
    EXPECT_EQ(Permissions("b.bin"), 0640u);
}

TEST_F(SafeSave, ThroughALinkReplacesItsTargetAndKeepsTheLink)
{
    fs::create_directory("other");
    PutFile("other/real.txt", "earlier");
    fs::create_symlink("other/real.txt", "b.txt");
    bytrow::WriteFileBytes("b.txt", "0x55,\r\n");
    EXPECT_TRUE(fs::is_symlink("b.txt"));
    EXPECT_EQ(FileBytes("other/real.txt"), "0x55,\r\n");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.txt", "other"}));
    EXPECT_EQ(FileNames("other"), (std::set<std::string>{"real.txt"}));
}

TEST_F(SafeSave, ThroughALinkFromAnotherDirectoryFollowsItFromThere)
{
    fs::create_directory("links");
    PutFile("real.bin", "earlier");
    fs::create_symlink("../real.bin", "links/b.bin");
    bytrow::WriteFileBytes("links/b.bin", "\x01\x02");
    EXPECT_TRUE(fs::is_symlink("links/b.bin"));
    EXPECT_EQ(FileBytes("real.bin"), "\x01\x02");
}

TEST_F(SafeSave, ThroughADanglingLinkCreatesItsTarget)
{
    fs::create_symlink("made.bin", "b.bin");
    bytrow::WriteFileBytes("b.bin", "\x55");
    EXPECT_TRUE(fs::is_symlink("b.bin"));
    EXPECT_EQ(FileBytes("made.bin"), "\x55");
}

// A big file goes to the disk a piece at a time with the step between: a
// stop asked for once every byte is written, while the new file is being
// flushed, still leaves the earlier file.
TEST_F(SafeSave, StoppedWhileFlushingKeepsTheEarlierFile)
{
    PutFile("b.bin", "earlier");
    constexpr std::size_t Size = 20 << 20;
    const auto stopOnceWritten = [] {
        for (const std::string& name : FileNames())
            if (name != "b.bin" && fs::file_size(name) == Size)
                throw StopRequested();
    };
    EXPECT_THROW(bytrow::WriteFileBytes("b.bin", NewBytes(Size), {.step = stopOnceWritten}), StopRequested);
    EXPECT_EQ(FileBytes("b.bin"), "earlier");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.bin"}));
}

// The saved file is a new file: a hard link to the earlier one keeps the
// earlier bytes.
TEST_F(SafeSave, HardLinkKeepsTheEarlierBytes)
{
    PutFile("b.bin", "earlier");
    fs::create_hard_link("b.bin", "copy.bin");
    bytrow::WriteFileBytes("b.bin", "\x55");
    EXPECT_EQ(FileBytes("b.bin"), "\x55");
    EXPECT_EQ(FileBytes("copy.bin"), "earlier");
}

// Every way another program can hold the file locked refuses the save.
struct LockRow : NamedRow {
    int operation; // LOCK_SH or LOCK_EX
    LockKind kind;
};

using LockedByAnotherProgram = TempDirTestWithParam<LockRow>;

TEST_P(LockedByAnotherProgram, LeavesItAndAddsNothing)
{
    PutFile("b.txt", "earlier");
    {
        HeldFileLock writer("b.txt", GetParam().operation, GetParam().kind);
        ExpectFailure<bytrow::EFCreateError>([] { bytrow::WriteFileBytes("b.txt", "new"); },
            "Cannot create file \"" + (Dir() / "b.txt").string() + "\". Resource temporarily unavailable");
    }
    EXPECT_EQ(FileBytes("b.txt"), "earlier");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedByAnotherProgram,
    ::testing::Values(LockRow{"Flock", LOCK_EX, LockKind::Flock}, LockRow{"SharedFlock", LOCK_SH, LockKind::Flock},
        LockRow{"RecordLock", LOCK_EX, LockKind::Record}, LockRow{"SharedRecordLock", LOCK_SH, LockKind::Record},
        LockRow{"Lockf", LOCK_EX, LockKind::Lockf},
        LockRow{"OpenFileDescriptionLock", LOCK_EX, LockKind::OpenFileDescription},
        LockRow{"SharedOpenFileDescriptionLock", LOCK_SH, LockKind::OpenFileDescription}),
    RowName);

TEST_F(SafeSave, ReadOnlyFileStaysRefused)
{
    PutFile("b.bin", "earlier");
    ASSERT_EQ(::chmod("b.bin", 0444), 0);
    // Root may write any file: let someone else try, who needs to pass
    // through the test's directory.
    ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
    const std::string outcome = InChild([] { BecomeUnprivileged(); }, [] { bytrow::WriteFileBytes("b.bin", "new"); });
    EXPECT_EQ(outcome, "EFCreateError: Cannot create file \"" + (Dir() / "b.bin").string() + "\". Permission denied");
    EXPECT_EQ(FileBytes("b.bin"), "earlier");
}

// A directory one may not write to, holding a file one may: no new file can be
// made beside it, so it is written in place.
TEST_F(SafeSave, WritableFileInAReadOnlyDirectoryIsWrittenInPlace)
{
    fs::create_directory("locked");
    PutFile("locked/b.bin", "earlier bytes");
    ASSERT_EQ(::chmod("locked/b.bin", 0666), 0);
    ASSERT_EQ(::chmod("locked", 0555), 0);
    // Root may write into any directory: let someone else try, who needs to
    // pass through the test's directory.
    ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
    const std::string outcome = InChild([] { BecomeUnprivileged(); },
        [] { bytrow::WriteFileBytes("locked/b.bin", "\x55\x8B"); });
    ASSERT_EQ(::chmod("locked", 0755), 0);
    EXPECT_EQ(outcome, "done");
    EXPECT_EQ(FileBytes("locked/b.bin"), "\x55\x8B");
    EXPECT_EQ(FileNames("locked"), (std::set<std::string>{"b.bin"}));
}

TEST_F(SafeSave, NewFileInAReadOnlyDirectoryIsRefused)
{
    fs::create_directory("locked");
    ASSERT_EQ(::chmod("locked", 0555), 0);
    ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
    const std::string outcome = InChild([] { BecomeUnprivileged(); },
        [] { bytrow::WriteFileBytes("locked/b.bin", "\x55"); });
    ASSERT_EQ(::chmod("locked", 0755), 0);
    EXPECT_EQ(outcome,
        "EFCreateError: Cannot create file \"" + (Dir() / "locked/b.bin").string() + "\". Permission denied");
    EXPECT_TRUE(FileNames("locked").empty());
}

// A device takes the bytes in place; /dev/full fails every one.
TEST_F(SafeSave, LinkToAFullDeviceFailsAndLeavesTheLink)
{
    fs::create_symlink(FullDevice(), "b.bin");
    ExpectFailure<bytrow::EWriteError>([] { bytrow::WriteFileBytes("b.bin", NewBytes(3 << 20)); },
        "Stream write error");
    EXPECT_TRUE(fs::is_symlink("b.bin"));
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.bin"}));
}

// ---- New files left behind ----------------------------------------------------

// A save killed on its way (SIGKILL, a power cut) leaves its new file behind;
// the next save into the directory removes it, and only what is certainly
// such a file: named as a save names its new file, this user's, its maker
// gone, and held by no one.
struct LeftBehindRow : NamedRow {
    // Leaves a file in the current directory and gives its name; what it
    // puts in `held` stays held until the test ends.
    std::string (*leave)(std::vector<std::unique_ptr<HeldFileLock>>& held);
    bool removed;
};

// A process that has come and gone.
std::uint64_t GoneProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<std::uint64_t>(child);
}

std::string LeftByAKilledSave(std::vector<std::unique_ptr<HeldFileLock>>&)
{
    const std::string outcome = InChild([] {},
        [] {
            int steps = 0;
            bytrow::WriteFileBytes("b.bin", NewBytes(5 << 20), {.step = [&steps] {
                if (++steps == 2)
                    ::kill(::getpid(), SIGKILL);
            }});
        });
    EXPECT_EQ(outcome, "ended by signal 9");
    for (const std::string& name : FileNames())
        if (name != "b.bin")
            return name;
    ADD_FAILURE() << "the killed save left nothing behind";
    return "b.bin";
}

std::string LeftByAGoneProcess(std::uint64_t letters)
{
    const std::string name = bytrow::NewFileName("b.bin", GoneProcess(), letters);
    PutFile(name, "half a save");
    return name;
}

// The maker is gone, but another save holds the file: the system gave the
// gone maker's number to a live process.
std::string HeldByAnotherSave(std::vector<std::unique_ptr<HeldFileLock>>& held)
{
    const std::string name = LeftByAGoneProcess(1);
    held.push_back(std::make_unique<HeldFileLock>(name, LOCK_EX));
    return name;
}

// Held by no one yet, by a maker that lives: made a moment ago, and not yet
// locked.
std::string MadeAMomentAgo(std::vector<std::unique_ptr<HeldFileLock>>&)
{
    const std::string name = bytrow::NewFileName("b.bin", static_cast<std::uint64_t>(::getpid()), 2);
    PutFile(name, "");
    return name;
}

std::string OfAnotherUser(std::vector<std::unique_ptr<HeldFileLock>>&)
{
    const std::string name = LeftByAGoneProcess(3);
    EXPECT_EQ(::chown(name.c_str(), OtherUser, OtherGroup), 0);
    return name;
}

std::string NotNamedAsASaveNamesIt(std::vector<std::unique_ptr<HeldFileLock>>&)
{
    PutFile(".b.bin.a1b2c3d4", "a file of the user's own");
    return ".b.bin.a1b2c3d4";
}

std::string ADirectoryNamedSo(std::vector<std::unique_ptr<HeldFileLock>>&)
{
    const std::string name = bytrow::NewFileName("b.bin", GoneProcess(), 4);
    fs::create_directory(name);
    return name;
}

using LeftBehind = TempDirTestWithParam<LeftBehindRow>;

TEST_P(LeftBehind, IsRemovedByTheNextSaveOnlyWhenCertainlyASavesOwn)
{
    if (GetParam().leave == OfAnotherUser && !RunAsRoot())
        GTEST_SKIP() << "giving files to other users needs root";
    PutFile("b.bin", "earlier");
    std::vector<std::unique_ptr<HeldFileLock>> held;
    const std::string left = GetParam().leave(held);
    ASSERT_TRUE(FileExists(left));
    EXPECT_EQ(FileBytes("b.bin"), "earlier");

    bytrow::WriteFileBytes("b.txt", "0x55,\r\n");

    EXPECT_EQ(FileExists(left), !GetParam().removed) << left;
    EXPECT_EQ(FileBytes("b.bin"), "earlier");
    EXPECT_EQ(FileBytes("b.txt"), "0x55,\r\n");
}

INSTANTIATE_TEST_SUITE_P(Files, LeftBehind,
    ::testing::Values(LeftBehindRow{"ByAKilledSave", LeftByAKilledSave, true},
        LeftBehindRow{"HeldByAnotherSave", HeldByAnotherSave, false},
        LeftBehindRow{"MadeAMomentAgo", MadeAMomentAgo, false},
        LeftBehindRow{"OfAnotherUser", OfAnotherUser, false},
        LeftBehindRow{"NotNamedAsASaveNamesIt", NotNamedAsASaveNamesIt, false},
        LeftBehindRow{"ADirectoryNamedSo", ADirectoryNamedSo, false}),
    RowName);

// ---- On a slow disk ------------------------------------------------------------

// Run by CTest with the slow-disk shim, which holds the flush of a directory
// until the test lets it go: the caller's step keeps running while the
// directory's flush waits, and a stop asked for then, once the new file is in
// place, changes nothing.
using SlowDisk = TempDirTest;

TEST_F(SlowDisk, DirectoryFlushLetsTheStepRun)
{
    std::atomic<int>* const flushing = DirectoryFlushesUnderWay();
    if (flushing == nullptr)
        GTEST_SKIP() << "runs under the slow-disk shim (ctest -R SlowDisk)";
    PutFile("b.bin", "earlier");
    // The flush lasts until a few steps have run in it; a step that does not
    // run meanwhile keeps it for the shim's minute.
    constexpr int Steps = 3;
    HeldDirectoryFlushes held;
    int during = 0;
    bytrow::WriteFileBytes("b.bin", NewBytes(3 << 20), {.step = [&] {
        if (flushing->load() > 0 && ++during == Steps)
            held.Release();
    }});
    EXPECT_GE(during, Steps) << "steps while the directory was flushed";
    EXPECT_TRUE(FileBytes("b.bin") == NewBytes(3 << 20));
}

TEST_F(SlowDisk, StopOnceTheNewFileIsInPlaceChangesNothing)
{
    std::atomic<int>* const flushing = DirectoryFlushesUnderWay();
    if (flushing == nullptr)
        GTEST_SKIP() << "runs under the slow-disk shim (ctest -R SlowDisk)";
    PutFile("b.bin", "earlier");
    HeldDirectoryFlushes held;
    bool stopped = false;
    EXPECT_NO_THROW(bytrow::WriteFileBytes("b.bin", NewBytes(3 << 20), {.step = [&] {
        if (flushing->load() > 0) {
            stopped = true;
            held.Release();
            throw StopRequested();
        }
    }}));
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(FileBytes("b.bin") == NewBytes(3 << 20));
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.bin"}));
}

// ---- Writing from pieces -----------------------------------------------------

// A text kept in more than one block: the file holds its pieces one after the
// other, whichever way it is saved.
struct PiecesRow : NamedRow {
    std::vector<std::string> pieces;
};

std::string Joined(const std::vector<std::string>& pieces)
{
    std::string joined;
    for (const std::string& piece : pieces)
        joined += piece;
    return joined;
}

std::vector<std::string_view> Views(const std::vector<std::string>& pieces)
{
    return {pieces.begin(), pieces.end()};
}

// Longer than some rows and shorter than others, so the file grows and
// shrinks when it is written in place.
std::string EarlierBytes()
{
    return std::string(1536 * 1024, 'e');
}

using SaveFromPieces = TempDirTestWithParam<PiecesRow>;

TEST_P(SaveFromPieces, WritesThemOneAfterTheOther)
{
    const std::string joined = Joined(GetParam().pieces);
    PutFile("b.bin", EarlierBytes());
    bytrow::WriteFileBytes("b.bin", Views(GetParam().pieces));
    EXPECT_TRUE(FileBytes("b.bin") == joined) << fs::file_size("b.bin") << " bytes instead of " << joined.size();
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.bin"}));
}

// No new file can be made in a directory one may not write to.
TEST_P(SaveFromPieces, WritesThemOneAfterTheOtherInPlace)
{
    const std::string joined = Joined(GetParam().pieces);
    fs::create_directory("locked");
    PutFile("locked/b.bin", EarlierBytes());
    ASSERT_EQ(::chmod("locked/b.bin", 0666), 0);
    ASSERT_EQ(::chmod("locked", 0555), 0);
    ASSERT_EQ(::chmod(Dir().c_str(), 0755), 0);
    const std::string outcome = InChild([] { BecomeUnprivileged(); },
        [this] { bytrow::WriteFileBytes("locked/b.bin", Views(GetParam().pieces)); });
    ASSERT_EQ(::chmod("locked", 0755), 0);
    EXPECT_EQ(outcome, "done");
    EXPECT_TRUE(FileBytes("locked/b.bin") == joined)
        << fs::file_size("locked/b.bin") << " bytes instead of " << joined.size();
    EXPECT_EQ(FileNames("locked"), (std::set<std::string>{"b.bin"}));
}

INSTANTIATE_TEST_SUITE_P(Pieces, SaveFromPieces,
    ::testing::Values(PiecesRow{"None", {}}, PiecesRow{"OnlyEmptyOnes", {"", "", ""}},
        PiecesRow{"EmptyOnesAround", {"", "0x55,", "", "\r\n", ""}},
        PiecesRow{"EveryByteValueInThree",
            {AllByteValues().substr(0, 100), AllByteValues().substr(100, 1), AllByteValues().substr(101)}},
        // A gap inside a piece of the write, and a file that grows.
        PiecesRow{"LongerThanAWritePiece", {NewBytes(1500000), "\r\n", "", std::string(700000, 'z')}},
        PiecesRow{"ManySmallOnes", std::vector<std::string>(5000, "0x55,\r\n")}),
    RowName);

} // namespace

} // namespace bytrow::test
