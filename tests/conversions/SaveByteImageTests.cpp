#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "conversions/ByteImage.h"
#include "conversions/EConvertError.h"
#include "conversions/FileIo.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/TestFiles.h"

// "Sqve B.bin" end to end, in the order the command runs: every line is
// converted first, and "b.bin" is written only when that succeeded.

namespace bytrow::test {

namespace {

using bytrow::LineList;

void SaveByteImage(const LineList& lines)
{
    bytrow::SaveByteImage(lines, "b.bin");
}

using SaveByteImageTest = TempDirTest;

TEST_F(SaveByteImageTest, WritesOneBytePerNonBlankLine)
{
    SaveByteImage({"55", "", "  ", "8B", "EC"});
    EXPECT_EQ(FileBytes("b.bin"), "\x55\x8B\xEC");
}

TEST_F(SaveByteImageTest, NoLinesGiveAnEmptyFile)
{
    // The old bytes show that an empty list empties the file instead of leaving it alone.
    PutFile("b.bin", "old bytes");
    SaveByteImage({});
    EXPECT_EQ(FileBytes("b.bin"), "");
}

TEST_F(SaveByteImageTest, WritesEveryByteValue)
{
    LineList lines;
    for (int b = 0; b <= 0xFF; ++b) {
        // Room for two hex digits and the NUL. Values below 16 give a single digit, such as "A"
        // for 10, so short lines are covered too.
        char text[4];
        std::snprintf(text, sizeof text, "%X", b);
        lines.emplace_back(text);
    }
    SaveByteImage(lines);
    EXPECT_EQ(FileBytes("b.bin"), AllByteValues());
}

TEST_F(SaveByteImageTest, FailingLineLeavesAnEarlierFileUntouched)
{
    PutFile("b.bin", AllByteValues());
    const auto failure = ExpectFailure<bytrow::EConvertError>(
        [] {
            SaveByteImage({"55", "8B", "EC", " 55", "00"});
        },
        "'$ 55' is not a valid integer value");
    ASSERT_TRUE(failure);
    // Lines count from zero, so the fourth line is 3. Its leading space stays in the message.
    EXPECT_EQ(failure->Line(), 3u);
    EXPECT_EQ(FileBytes("b.bin"), AllByteValues());
}

TEST_F(SaveByteImageTest, FailingLineCreatesNoFile)
{
    // The first line is valid, so writing byte by byte would already have created the file.
    ExpectFailure<bytrow::EConvertError>([] { SaveByteImage({"55", "0x55"}); }, "'$0x55' is not a valid integer value");
    EXPECT_FALSE(std::filesystem::exists("b.bin"));
}

} // namespace

} // namespace bytrow::test
