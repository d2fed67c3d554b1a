// The file functions on POSIX systems: the rows of FileIoTables.h's tables,
// and what only these systems have (locks, links, pipes, devices, the
// system's texts as strerror gives them).

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>

#include "conversions/EFCreateError.h"
#include "conversions/EFOpenError.h"
#include "conversions/EWriteError.h"
#include "conversions/FileIo.h"
#include "tests/conversions/FileIoTables.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/NamedRow.h"
#include "tests/support/posix/FullDevice.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/TestFiles.h"
#include "tests/support/posix/HeldFileLock.h"

namespace bytrow::test {

namespace {

namespace fs = std::filesystem;

// ---- Locks other programs hold ------------------------------------------------

struct ReadLockRow : NamedRow {
    int operation; // LOCK_SH or LOCK_EX
    // The locking interface HeldFileLock uses for the operation above, so that one test body runs
    // once for each interface named in the rows.
    LockKind kind;
};

using ReadWhileLocked = TempDirTestWithParam<ReadLockRow>;

// A shared lock held elsewhere must not stop a read, so whatever lock the read itself takes has to
// be compatible with LOCK_SH.
TEST_P(ReadWhileLocked, IsAllowedWhileAnotherReaderHasTheFile)
{
    PutFile("a.txt", "55 8B ");
    HeldFileLock reader("a.txt", LOCK_SH, GetParam().kind);
    EXPECT_EQ(bytrow::ReadFileBytes("a.txt"), "55 8B ");
}

// Lockf has no row here because lockf() takes exclusive locks only; it stands among the writers
// below.
INSTANTIATE_TEST_SUITE_P(Readers, ReadWhileLocked,
    ::testing::Values(ReadLockRow{"Flock", LOCK_SH, LockKind::Flock},
        ReadLockRow{"RecordLock", LOCK_SH, LockKind::Record},
        ReadLockRow{"OpenFileDescriptionLock", LOCK_SH, LockKind::OpenFileDescription}),
    RowName);

using ReadWhileWriteLocked = TempDirTestWithParam<ReadLockRow>;

TEST_P(ReadWhileWriteLocked, IsRefusedWhileAWriterHasTheFile)
{
    PutFile("a.txt", "55 8B ");
    // Held to the end of the test body, so a read that waited for the lock instead of failing at
    // once would never return.
    HeldFileLock writer("a.txt", LOCK_EX, GetParam().kind);
    ExpectFailure<bytrow::EFOpenError>([] { bytrow::ReadFileBytes("a.txt"); },
        "Cannot open file \"" + (Dir() / "a.txt").string() + "\". Resource temporarily unavailable");
}

INSTANTIATE_TEST_SUITE_P(Writers, ReadWhileWriteLocked,
    ::testing::Values(ReadLockRow{"Flock", LOCK_EX, LockKind::Flock},
        ReadLockRow{"RecordLock", LOCK_EX, LockKind::Record}, ReadLockRow{"Lockf", LOCK_EX, LockKind::Lockf},
        ReadLockRow{"OpenFileDescriptionLock", LOCK_EX, LockKind::OpenFileDescription}),
    RowName);

// ---- Files that cannot be opened for reading --------------------------------

INSTANTIATE_TEST_SUITE_P(Files, ReadFileFailureTest,
    ::testing::Values(OpenFailureRow{"Missing", [] {}, "a.txt", "No such file or directory"},
        OpenFailureRow{"Directory", [] { fs::create_directory("a.txt"); }, "a.txt", "Is a directory"},
        OpenFailureRow{"DanglingLink", [] { fs::create_symlink("nowhere", "a.txt"); }, "a.txt",
            "No such file or directory"},
        OpenFailureRow{"LinkLoop", [] { fs::create_symlink("a.txt", "a.txt"); }, "a.txt",
            "Too many levels of symbolic links"},
        OpenFailureRow{"MissingDirectory", [] {}, "sub/a.txt", "No such file or directory"},
        OpenFailureRow{"FileAsDirectory", [] { PutFile("sub", "55 "); }, "sub/a.txt", "Not a directory"}),
    RowName);

using ReadFileFailure = TempDirTest;

TEST_F(ReadFileFailure, CarriesEveryByteOfThePath)
{
    // A space, a control byte and two bytes that are not valid UTF-8 here: a message that escaped,
    // recoded or cut the path would differ from the expected one.
    const std::string dir = "d ir\x01\x80\xFF";
    fs::create_directory(dir);
    // The odd bytes reach the message through the current directory, not through the name passed
    // in, which stays a plain "a.txt".
    fs::current_path(dir);
    ExpectFailure<bytrow::EFOpenError>([] { bytrow::ReadFileBytes("a.txt"); },
        "Cannot open file \"" + Dir().string() + "/" + dir + "/a.txt\". No such file or directory");
}

// ---- Files that cannot be created -------------------------------------------

INSTANTIATE_TEST_SUITE_P(Files, WriteFileFailureTest,
    ::testing::Values(OpenFailureRow{"Directory", [] { fs::create_directory("b.bin"); }, "b.bin", "Is a directory"},
        OpenFailureRow{"LinkToADirectory",
            [] {
                // The link itself is sound and leads to a directory, so the error is the one for
                // its target, while the message still names the link.
                fs::create_directory("out");
                fs::create_symlink("out", "b.bin");
            },
            "b.bin", "Is a directory"},
        OpenFailureRow{"LinkLoop", [] { fs::create_symlink("b.txt", "b.txt"); }, "b.txt",
            "Too many levels of symbolic links"},
        OpenFailureRow{"MissingDirectory", [] {}, "sub/b.bin", "No such file or directory"},
        OpenFailureRow{"FileAsDirectory", [] { PutFile("sub", ""); }, "sub/b.txt", "Not a directory"}),
    RowName);

using WriteFileFailure = TempDirTest;

TEST_F(WriteFileFailure, RefusedWhileAnotherProgramHasTheFileLeavesItAsItWas)
{
    // These bytes show whether the file is emptied too early: an open that truncates would lose
    // them even if the lock were then refused.
    PutFile("b.bin", "old bytes");
    {
        // A reader's shared lock is enough to refuse the save. The block ends the lock before the
        // bytes are read back below.
        HeldFileLock reader("b.bin", LOCK_SH);
        ExpectFailure<bytrow::EFCreateError>([] { bytrow::WriteFileBytes("b.bin", "\x55"); },
            "Cannot create file \"" + (Dir() / "b.bin").string() + "\". Resource temporarily unavailable");
    }
    EXPECT_EQ(FileBytes("b.bin"), "old bytes");
}

// A pipe nobody reads from must not hang the window either.
TEST_F(WriteFileFailure, PipeWithoutAReaderIsRefusedInsteadOfWaiting)
{
    ASSERT_EQ(::mkfifo("b.bin", 0600), 0) << std::strerror(errno);
    // Opening a FIFO for writing alone normally blocks until a reader comes. With O_NONBLOCK it
    // fails at once with ENXIO, whose text is expected here.
    ExpectFailure<bytrow::EFCreateError>([] { bytrow::WriteFileBytes("b.bin", "\x55"); },
        "Cannot create file \"" + (Dir() / "b.bin").string() + "\". No such device or address");
}

TEST_F(WriteFileFailure, FullDeviceGivesStreamWriteError)
{
    // The link gives the device an ordinary name in the test's directory. Opening it works, so the
    // failure belongs to the write: EWriteError with its fixed text, without a path or the
    // system's reason.
    fs::create_symlink(FullDevice(), "b.bin");
    ExpectFailure<bytrow::EWriteError>([] { bytrow::WriteFileBytes("b.bin", "\x55"); }, "Stream write error");
    // A single byte could wait in a buffer until the file is closed, while a large amount has to
    // go out earlier; both must end in the same error.
    ExpectFailure<bytrow::EWriteError>([] { bytrow::WriteFileBytes("b.bin", ManyBytes()); }, "Stream write error");
}

// ---- The system's error text and the absolute path ---------------------------

INSTANTIATE_TEST_SUITE_P(Errors, OsErrorTextTest,
    ::testing::Values(ErrorTextRow{"NoEntry", ENOENT, {"No such file or directory"}},
        ErrorTextRow{"IsADirectory", EISDIR, {"Is a directory"}},
        ErrorTextRow{"NotADirectory", ENOTDIR, {"Not a directory"}},
        ErrorTextRow{"NoAccess", EACCES, {"Permission denied"}},
        ErrorTextRow{"NoSpace", ENOSPC, {"No space left on device"}},
        ErrorTextRow{"WouldBlock", EWOULDBLOCK, {"Resource temporarily unavailable"}}),
    RowName);

TEST(OsErrorText, IsTheSystemTextLessTrailingBlanksAndPeriods)
{
    // The range runs past the error numbers Linux defines, so the text strerror gives for an
    // unknown number is held to the same rule.
    for (int error = 0; error < 300; ++error) {
        SCOPED_TRACE(error);
        // Copied at once, because a later strerror call may overwrite the buffer the pointer leads
        // to.
        const std::string full = std::strerror(error);
        const std::string text = bytrow::OsErrorText(error);
        // Stops the test before back() is called on an empty string, which is undefined.
        ASSERT_FALSE(text.empty());
        // Without the cast, a byte from 0x80 up would be negative where char is signed and would
        // wrongly count as a blank.
        EXPECT_GT(static_cast<unsigned char>(text.back()), 0x20);
        EXPECT_NE(text.back(), '.');
        // The text must be the start of the full one, and the loop lets nothing but blanks and
        // periods be missing after it. With the checks on the last byte this leaves one right
        // answer: "Disk full. " could only become "Disk full".
        ASSERT_EQ(full.compare(0, text.size(), text), 0) << full;
        for (std::size_t i = text.size(); i < full.size(); ++i)
            EXPECT_TRUE(static_cast<unsigned char>(full[i]) <= 0x20 || full[i] == '.') << full;
    }
}

using AbsolutePathTest = TempDirTest;

TEST_F(AbsolutePathTest, PutsTheCurrentDirectoryBeforeARelativeName)
{
    // Neither name is created first: making the path absolute does not depend on the file or on
    // "sub" being there.
    EXPECT_EQ(bytrow::AbsolutePath("a.txt"), Dir().string() + "/a.txt");
    EXPECT_EQ(bytrow::AbsolutePath("sub/b.bin"), Dir().string() + "/sub/b.bin");
}

TEST_F(AbsolutePathTest, LeavesAnAbsoluteNameAlone)
{
    EXPECT_EQ(bytrow::AbsolutePath("/somewhere/b.txt"), "/somewhere/b.txt");
}

TEST_F(AbsolutePathTest, DoesNotResolveLinks)
{
    fs::create_directory("real");
    fs::create_symlink("real", "link");
    // A resolved path would read "/real/a.txt" at its end; the name has to stay as the user gave
    // it.
    EXPECT_EQ(bytrow::AbsolutePath("link/a.txt"), Dir().string() + "/link/a.txt");
}

TEST_F(AbsolutePathTest, AddsNoSecondSlashAtTheRoot)
{
    // The root is the one current directory whose path already ends in a slash, so joining with
    // another would give "//a.txt".
    fs::current_path("/");
    EXPECT_EQ(bytrow::AbsolutePath("a.txt"), "/a.txt");
}

// The kernel still names a removed directory: "/path (deleted)".
TEST_F(AbsolutePathTest, NamesARemovedCurrentDirectoryAsTheSystemDoes)
{
    fs::create_directory("gone");
    fs::current_path("gone");
    // Removed by its absolute path, since a relative "gone" would now be looked up inside the
    // directory itself. Linux lets a process's current directory be removed.
    fs::remove(Dir() / "gone");
    // getcwd() fails with ENOENT in a removed directory, whereas the /proc/self/cwd link still
    // reads as the old path with " (deleted)" after it.
    EXPECT_EQ(bytrow::AbsolutePath("a.txt"), Dir().string() + "/gone (deleted)/a.txt");
    // The failure message has to carry the same path as AbsolutePath gives, even though that path
    // can no longer be opened.
    ExpectFailure<bytrow::EFOpenError>([] { bytrow::ReadFileBytes("a.txt"); },
        "Cannot open file \"" + Dir().string() + "/gone (deleted)/a.txt\". No such file or directory");
}

TEST_F(AbsolutePathTest, FollowsTheCurrentDirectory)
{
    fs::create_directory("sub");
    // The directory changes while the program runs, so a path remembered from an earlier call
    // would lack "/sub".
    fs::current_path("sub");
    EXPECT_EQ(bytrow::AbsolutePath("b.bin"), Dir().string() + "/sub/b.bin");
}

} // namespace

} // namespace bytrow::test
