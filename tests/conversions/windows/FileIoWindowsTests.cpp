// The file functions on Windows: the rows of FileIoTables.h's tables, and
// what Windows does its own way: files shared with other programs by the
// share mode they were opened with, the earlier file replaced by ReplaceFileW
// (its attributes kept), a drive that fills up, names beyond the ANSI code
// page, device names, and the system's texts as FormatMessageW gives them.
//
// Another program holding a file is stood for by a handle of the test's own:
// Windows applies share modes handle by handle, whichever process holds them.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "conversions/EFCreateError.h"
#include "conversions/EFOpenError.h"
#include "conversions/EWriteError.h"
#include "conversions/FileIo.h"
#include "tests/conversions/FileIoTables.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/NamedRow.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/TestFiles.h"

namespace bytrow::test {

namespace {

namespace fs = std::filesystem;

// The system's text for a file another program has open.
const std::string Sharing = bytrow::OsErrorText(ERROR_SHARING_VIOLATION);

std::string NewBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('A' + i % 26);
    return bytes;
}

std::wstring WidePath(const std::string& name)
{
    return FilePath(name).wstring();
}

// ---- The tables' rows -----------------------------------------------------------

// The reasons are the system's texts for the errors named (checked in the
// text table below): Windows words them by version and language.
INSTANTIATE_TEST_SUITE_P(Files, ReadFileFailureTest,
    ::testing::Values(OpenFailureRow{"Missing", [] {}, "a.txt", bytrow::OsErrorText(ERROR_FILE_NOT_FOUND)},
        OpenFailureRow{"Directory", [] { fs::create_directory("a.txt"); }, "a.txt",
            bytrow::OsErrorText(ERROR_ACCESS_DENIED)},
        OpenFailureRow{"MissingDirectory", [] {}, "sub/a.txt", bytrow::OsErrorText(ERROR_PATH_NOT_FOUND)}),
    RowName);

INSTANTIATE_TEST_SUITE_P(Files, WriteFileFailureTest,
    ::testing::Values(OpenFailureRow{"Directory", [] { fs::create_directory("b.bin"); }, "b.bin",
                          bytrow::OsErrorText(ERROR_ACCESS_DENIED)},
        OpenFailureRow{"MissingDirectory", [] {}, "sub/b.bin", bytrow::OsErrorText(ERROR_PATH_NOT_FOUND)}),
    RowName);

// Windows' own English texts, and wine's.
INSTANTIATE_TEST_SUITE_P(Errors, OsErrorTextTest,
    ::testing::Values(ErrorTextRow{"FileNotFound", ERROR_FILE_NOT_FOUND,
                          {"The system cannot find the file specified", "File not found"}},
        ErrorTextRow{"PathNotFound", ERROR_PATH_NOT_FOUND,
            {"The system cannot find the path specified", "Path not found"}},
        ErrorTextRow{"AccessDenied", ERROR_ACCESS_DENIED, {"Access is denied", "Access denied"}},
        ErrorTextRow{"SharingViolation", ERROR_SHARING_VIOLATION,
            {"The process cannot access the file because it is being used by another process", "Sharing violation"}},
        ErrorTextRow{"DiskFull", ERROR_DISK_FULL, {"There is not enough space on the disk", "Disk full"}},
        ErrorTextRow{"NotSupported", ERROR_NOT_SUPPORTED, {"The request is not supported", "Request not supported"}}),
    RowName);

// ---- Share modes ------------------------------------------------------------------

// A handle another program holds on a file, opened with `access` and letting
// others in as `share` says.
class HeldOpen {
public:
    HeldOpen(const std::string& name, DWORD access, DWORD share)
        : handle_(::CreateFileW(WidePath(name).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
            nullptr))
    {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << "cannot open " << name << ": " << ::GetLastError();
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    ~HeldOpen()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }

private:
    HANDLE handle_;
};

struct HeldOpenRow : NamedRow {
    DWORD access;
    DWORD share;
    // Whether "a.txt" can still be read, and "b.txt" saved.
    bool readable;
    bool saveable;
};

using HeldByAnotherProgram = TempDirTestWithParam<HeldOpenRow>;

TEST_P(HeldByAnotherProgram, LetsReadersInAndNoOneWhoSaves)
{
    const HeldOpenRow& row = GetParam();
    PutFile("a.txt", "55 8B ");
    PutFile("b.txt", "earlier rows\r\n");
    {
        const HeldOpen reading("a.txt", row.access, row.share);
        const HeldOpen saving("b.txt", row.access, row.share);
        if (row.readable) {
            EXPECT_EQ(bytrow::ReadFileBytes("a.txt"), "55 8B ");
        } else {
            ExpectFailure<bytrow::EFOpenError>([] { bytrow::ReadFileBytes("a.txt"); },
                "Cannot open file \"" + PathText(Dir() / "a.txt") + "\". " + Sharing);
        }
        ExpectFailure<bytrow::EFCreateError>([] { bytrow::WriteFileBytes("b.txt", "0x55,\r\n"); },
            "Cannot create file \"" + PathText(Dir() / "b.txt") + "\". " + Sharing);
    }
    EXPECT_EQ(FileBytes("b.txt"), "earlier rows\r\n");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"a.txt", "b.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Handles, HeldByAnotherProgram,
    ::testing::Values(HeldOpenRow{"Reader", GENERIC_READ, FILE_SHARE_READ, true, false},
        HeldOpenRow{"ReaderSharingEverything", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            true, false},
        HeldOpenRow{"Writer", GENERIC_WRITE, FILE_SHARE_READ, false, false},
        HeldOpenRow{"WriterSharingEverything", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            false, false}),
    RowName);

// ---- The replace --------------------------------------------------------------------

using Replace = TempDirTest;

TEST_F(Replace, KeepsTheEarlierFilesAttributes)
{
    PutFile("b.bin", "earlier");
    ASSERT_TRUE(::SetFileAttributesW(L"b.bin", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    bytrow::WriteFileBytes("b.bin", "\x55\x8B");
    EXPECT_EQ(FileBytes("b.bin"), "\x55\x8B");
    EXPECT_NE(::GetFileAttributesW(L"b.bin") & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.bin"}));
}

TEST_F(Replace, HardLinkKeepsTheEarlierBytes)
{
    PutFile("b.bin", "earlier");
    ASSERT_TRUE(::CreateHardLinkW(L"copy.bin", L"b.bin", nullptr));
    bytrow::WriteFileBytes("b.bin", "\x55");
    EXPECT_EQ(FileBytes("b.bin"), "\x55");
    EXPECT_EQ(FileBytes("copy.bin"), "earlier");
}

TEST_F(Replace, NewFileLeftByAGoneSaveIsRemoved)
{
    // Made by a process that is not there: Windows numbers its processes
    // by fours, and this number is none of them.
    PutFile(".b.bin.bytrow-4294967294.abcdef", "half a save");
    bytrow::WriteFileBytes("b.bin", "\x55");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.bin"}));
}

// Windows refuses to open a read-only file for writing: the save is refused
// and the file stays. (Wine run as root lets root write it, as the POSIX
// system below it does: there is nothing to refuse then.)
TEST_F(Replace, ReadOnlyFileIsRefusedAndLeftAsItWas)
{
    PutFile("b.bin", "earlier");
    ASSERT_TRUE(::SetFileAttributesW(L"b.bin", FILE_ATTRIBUTE_READONLY));
    const HANDLE probe = ::CreateFileW(L"b.bin", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
        nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        ::SetFileAttributesW(L"b.bin", FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "the system lets this user write a read-only file";
    }
    ExpectFailure<bytrow::EFCreateError>([] { bytrow::WriteFileBytes("b.bin", "\x55"); },
        "Cannot create file \"" + PathText(Dir() / "b.bin") + "\". " + bytrow::OsErrorText(ERROR_ACCESS_DENIED));
    ::SetFileAttributesW(L"b.bin", FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(FileBytes("b.bin"), "earlier");
    EXPECT_EQ(FileNames(), (std::set<std::string>{"b.bin"}));
}

// A directory that takes no new file while its files may be written (set up
// by the test stage: BYTROW_NO_NEW_FILES_DIR names it, holding a writable
// b.bin): the earlier file is written in place.
TEST_F(Replace, RefusedBesideIsWrittenInPlace)
{
    const char* const dir = std::getenv("BYTROW_NO_NEW_FILES_DIR");
    if (dir == nullptr)
        GTEST_SKIP() << "BYTROW_NO_NEW_FILES_DIR names no directory that takes no new file";
    const std::string name = std::string(dir) + "\\b.bin";
    bytrow::WriteFileBytes(name, NewBytes(3 << 20));
    EXPECT_TRUE(FileBytes(name) == NewBytes(3 << 20));
    EXPECT_EQ(FileNames(dir), (std::set<std::string>{"b.bin"}));
}

// ---- A full drive -----------------------------------------------------------------

// A drive of a megabyte or so (set up by the test stage: BYTROW_SMALL_DRIVE
// names it, as "T:\"): the save fails, and the earlier file stays.
TEST_F(Replace, FullDriveKeepsTheEarlierFile)
{
    const char* const drive = std::getenv("BYTROW_SMALL_DRIVE");
    if (drive == nullptr)
        GTEST_SKIP() << "BYTROW_SMALL_DRIVE names no small drive";
    const std::string name = std::string(drive) + "b.bin";
    PutFile(name, "earlier");
    ExpectFailure<bytrow::EWriteError>([&] { bytrow::WriteFileBytes(name, NewBytes(8 << 20)); }, "Stream write error");
    EXPECT_EQ(FileBytes(name), "earlier");
    EXPECT_EQ(FileNames(drive), (std::set<std::string>{"b.bin"}));
    fs::remove(FilePath(name));
}

// ---- Names ----------------------------------------------------------------------------

// Russian, Japanese and a character beyond the Basic Multilingual Plane: in
// no ANSI code page together.
const std::string FarName = "\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5_\xE6\x97\xA5\xE6\x9C\xAC_"
                            "\xF0\x9F\x98\x80";

using Names = TempDirTest;

TEST_F(Names, OutsideTheAnsiCodePageWork)
{
    fs::create_directory(FilePath(FarName));
    fs::current_path(FilePath(FarName));
    PutFile("a.txt", "55 8B ");
    EXPECT_EQ(bytrow::ReadFileBytes("a.txt"), "55 8B ");
    bytrow::WriteFileBytes("b.bin", "\x55\x8B");
    EXPECT_EQ(FileBytes("b.bin"), "\x55\x8B");
    bytrow::WriteFileBytes(FarName + ".bin", "\x55");
    EXPECT_EQ(FileBytes(FarName + ".bin"), "\x55");
    EXPECT_EQ(bytrow::AbsolutePath("a.txt"), PathText(Dir()) + "\\" + FarName + "\\a.txt");
}

TEST_F(Names, OutsideTheAnsiCodePageShowInAFailure)
{
    fs::create_directory(FilePath(FarName));
    fs::current_path(FilePath(FarName));
    ExpectFailure<bytrow::EFOpenError>([] { bytrow::ReadFileBytes("a.txt"); },
        "Cannot open file \"" + PathText(Dir()) + "\\" + FarName + "\\a.txt\". "
            + bytrow::OsErrorText(ERROR_FILE_NOT_FOUND));
}

TEST_F(Names, AbsolutePathPutsTheCurrentDirectoryBeforeARelativeName)
{
    EXPECT_EQ(bytrow::AbsolutePath("a.txt"), PathText(Dir() / "a.txt"));
    EXPECT_EQ(bytrow::AbsolutePath("sub/b.bin"), PathText(Dir() / "sub" / "b.bin"));
    EXPECT_EQ(bytrow::AbsolutePath("C:\\somewhere\\b.txt"), "C:\\somewhere\\b.txt");
}

// ---- Devices ---------------------------------------------------------------------------

// A device as "a.txt" is refused at once: reading the console or a serial
// port could wait without end.
struct DeviceRow : NamedRow {
    const char* name;
};

using Device = TempDirTestWithParam<DeviceRow>;

TEST_P(Device, AsInputIsRefusedAtOnce)
{
    try {
        bytrow::ReadFileBytes(GetParam().name);
        ADD_FAILURE() << "read " << GetParam().name;
    } catch (const bytrow::EFOpenError& failure) {
        EXPECT_EQ(failure.Message().rfind("Cannot open file \"", 0), 0u) << failure.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(Names, Device,
    ::testing::Values(DeviceRow{"Console", "CON"}, DeviceRow{"Nothing", "NUL"}, DeviceRow{"SerialPort", "COM1"}),
    RowName);

TEST_F(Names, NulAsOutputTakesTheBytes)
{
    bytrow::WriteFileBytes("NUL", NewBytes(3 << 20));
    EXPECT_TRUE(FileNames().empty());
}

} // namespace

} // namespace bytrow::test
