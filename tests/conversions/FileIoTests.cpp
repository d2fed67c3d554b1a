/*
 * Checks the file functions against real files in a temporary directory: bytes go in and come out
 * unchanged, a write replaces what was there, and a file that cannot be opened or created fails
 * with its absolute path and the system's reason. Most reads and writes are checked against the
 * test helpers PutFile and FileBytes, so that an error made alike in both functions cannot hide.
 */
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "conversions/EFCreateError.h"
#include "conversions/EFOpenError.h"
#include "conversions/FileIo.h"
#include "tests/conversions/FileIoTables.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/TestFiles.h"

namespace bytrow::test {

namespace {

namespace fs = std::filesystem;

// The absolute path of `file` in the current directory, as the failures
// name it.
std::string InDir(const fs::path& dir, const std::string& file)
{
    // Puts the system's own separators into the name, so a row may write its path with forward
    // slashes.
    return PathText(dir / FilePath(file).make_preferred());
}

// ---- Reading and writing byte for byte --------------------------------------

using FileBytesTest = TempDirTest;

TEST_F(FileBytesTest, ReadGivesEveryByteOfTheFile)
{
    PutFile("a.txt", ManyBytes());
    EXPECT_EQ(bytrow::ReadFileBytes("a.txt"), ManyBytes());
}

TEST_F(FileBytesTest, ReadOfAnEmptyFileGivesNothing)
{
    PutFile("a.txt", "");
    EXPECT_EQ(bytrow::ReadFileBytes("a.txt"), "");
}

TEST_F(FileBytesTest, WriteCreatesTheFileWithExactlyTheBytes)
{
    bytrow::WriteFileBytes("b.bin", ManyBytes());
    EXPECT_EQ(FileBytes("b.bin"), ManyBytes());
}

TEST_F(FileBytesTest, WriteThenReadGivesEveryByteBack)
{
    bytrow::WriteFileBytes("b.txt", AllByteValues());
    EXPECT_EQ(bytrow::ReadFileBytes("b.txt"), AllByteValues());
}

TEST_F(FileBytesTest, WriteTruncatesALongerFile)
{
    PutFile("b.bin", ManyBytes());
    bytrow::WriteFileBytes("b.bin", "\x55\x8B");
    // Without truncation the rest of the longer file would follow these two bytes.
    EXPECT_EQ(FileBytes("b.bin"), "\x55\x8B");
}

TEST_F(FileBytesTest, WriteOfNothingCreatesAnEmptyFile)
{
    bytrow::WriteFileBytes("b.bin", "");
    // Ends the test if there is no file, since file_size would throw on it.
    ASSERT_TRUE(fs::is_regular_file("b.bin"));
    EXPECT_EQ(fs::file_size("b.bin"), 0u);
}

TEST_F(FileBytesTest, WriteOfNothingEmptiesAFile)
{
    PutFile("b.txt", "0x55,\r\n");
    bytrow::WriteFileBytes("b.txt", "");
    EXPECT_EQ(fs::file_size("b.txt"), 0u);
}

TEST(MemoryForInput, IsSomeOfTheMemoryButNotNothing)
{
    // The bound is one mebibyte, 1048576 bytes, and the result has to be above it.
    EXPECT_GT(bytrow::MemoryForInput(), std::size_t{1} << 20);
}

// ---- Files that cannot be opened or created --------------------------------

TEST_P(ReadFileFailureTest, FailsWithTheAbsolutePathAndTheReason)
{
    // Sets up the obstacle in the current directory, so it has to run before the call that is to
    // fail.
    GetParam().prepare();
    ExpectFailure<bytrow::EFOpenError>([this] { bytrow::ReadFileBytes(GetParam().file); },
        "Cannot open file \"" + InDir(Dir(), GetParam().file) + "\". " + GetParam().reason);
}

TEST_P(WriteFileFailureTest, FailsWithTheAbsolutePathAndTheReason)
{
    GetParam().prepare();
    ExpectFailure<bytrow::EFCreateError>([this] { bytrow::WriteFileBytes(GetParam().file, "\x55"); },
        "Cannot create file \"" + InDir(Dir(), GetParam().file) + "\". " + GetParam().reason);
}

// ---- The system's error text ---------------------------------------------------

TEST_P(OsErrorTextTest, IsTheSystemText)
{
    // A row may list several wordings; one of them has to match in full.
    EXPECT_THAT(GetParam().texts, ::testing::Contains(bytrow::OsErrorText(GetParam().error)));
}

} // namespace

} // namespace bytrow::test
