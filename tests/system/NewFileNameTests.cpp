// The name of the new file a save writes beside its target, and the maker
// read back from such a name: a save removes only the files of that form
// whose maker is gone, so a name of any other form must give no maker.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "system/NewFileName.h"
#include "tests/support/NamedRow.h"

namespace bytrow::test {

namespace {

struct NameRow : NamedRow {
    std::string target;
    std::uint64_t process;
    // Spelled as six base-62 digits, lowest first, in the order a-z, A-Z, 0-9 as far as the rows
    // show: 0 gives "aaaaaa", 61 gives "9aaaaa", and 62 carries into "abaaaa".
    std::uint64_t letters;
    std::string made;
};

class NewFileNameTest : public ::testing::TestWithParam<NameRow> {};

// Each name is also read back, so writer and reader must agree on the form. For
// ".a.bytrow-5.bin.bytrow-6.aaaaaa" the maker is 6: the last mark counts, not one that belongs to
// the target's own name.
TEST_P(NewFileNameTest, IsHiddenAndNamesTheTargetAndTheProcess)
{
    const NameRow& row = GetParam();
    EXPECT_EQ(NewFileName(row.target, row.process, row.letters), row.made);
    EXPECT_EQ(NewFileMaker(row.made), row.process);
}

INSTANTIATE_TEST_SUITE_P(Names, NewFileNameTest,
    ::testing::Values(NameRow{"FirstLetters", "b.bin", 1234, 0, ".b.bin.bytrow-1234.aaaaaa"},
        NameRow{"LettersCountFromTheFirst", "b.txt", 7, 1, ".b.txt.bytrow-7.baaaaa"},
        NameRow{"SecondLetterAfterSixtyTwo", "b.txt", 7, 62, ".b.txt.bytrow-7.abaaaa"},
        NameRow{"LastLetterIsADigit", "b.txt", 7, 61, ".b.txt.bytrow-7.9aaaaa"},
        NameRow{"TargetWithTheMarkInIt", "a.bytrow-5.bin", 6, 0, ".a.bytrow-5.bin.bytrow-6.aaaaaa"},
        NameRow{"LongestProcess", "b", std::numeric_limits<std::uint64_t>::max(), 0,
            ".b.bytrow-18446744073709551615.aaaaaa"},
        NameRow{"LongTargetIsCut", std::string(300, 'x'), 7, 0, "." + std::string(219, 'x') + ".bytrow-7.aaaaaa"}),
    RowName);

// The longest case fills the limit exactly: a dot, 219 bytes of target, 8 for ".bytrow-", 20
// digits, a dot and 6 letters make 255. The target is cut to 219 for a one-digit process too, so
// the cut leaves room for the longest number.
TEST(NewFileName, IsNoLongerThanAFileSystemAllowsWhateverTheProcess)
{
    EXPECT_EQ(NewFileName(std::string(300, 'x'), std::numeric_limits<std::uint64_t>::max(), 0).size(), 255u);
}

struct OtherNameRow : NamedRow {
    std::string fileName;
};

class OtherNameTest : public ::testing::TestWithParam<OtherNameRow> {};

TEST_P(OtherNameTest, HasNoMaker)
{
    EXPECT_EQ(NewFileMaker(GetParam().fileName), std::nullopt);
}

// Most rows break one part of the form and keep the rest right, so a reader that skips a single
// check fails on the row for it. The process in "ProcessTooLong" has 21 digits, one more than the
// largest 64-bit number, and must be refused rather than wrapped to some other process.
INSTANTIATE_TEST_SUITE_P(Names, OtherNameTest,
    ::testing::Values(OtherNameRow{"Target", "b.bin"}, OtherNameRow{"Empty", ""},
        OtherNameRow{"NotHidden", "b.bin.bytrow-12.aaaaaa"}, OtherNameRow{"NoTarget", ".bytrow-12.aaaaaa"},
        OtherNameRow{"NoProcess", ".b.bin.bytrow-.aaaaaa"}, OtherNameRow{"ProcessNotDigits", ".b.bin.bytrow-1x.aaaaaa"},
        OtherNameRow{"ProcessTooLong", ".b.bin.bytrow-123456789012345678901.aaaaaa"},
        OtherNameRow{"FiveLetters", ".b.bin.bytrow-12.aaaaa"}, OtherNameRow{"SevenLetters", ".b.bin.bytrow-12.aaaaaaa"},
        OtherNameRow{"NotALetter", ".b.bin.bytrow-12.aa-aaa"},
        OtherNameRow{"NoDotBeforeTheLetters", ".b.bin.bytrow-12aaaaaa"},
        OtherNameRow{"OtherMark", ".b.bin.other-12.aaaaaa"}),
    RowName);

} // namespace

} // namespace bytrow::test
