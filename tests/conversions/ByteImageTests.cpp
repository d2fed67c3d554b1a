#include <atomic>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/ByteImage.h"
#include "conversions/EConvertError.h"
#include "conversions/Exception.h"
#include "tests/conversions/ScriptedLineSource.h"
#include "tests/conversions/SpanLineSource.h"
#include "tests/support/BadValueRow.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/NamedRow.h"
#include "tests/support/NumberedLines.h"
#include "tests/support/StopRequested.h"
#include "tests/support/TestFiles.h"

namespace bytrow::test {

namespace {

using bytrow::LineList;
using namespace std::string_literals;

// ---- Lines that convert ------------------------------------------------------

struct ImageRow : NamedRow {
    LineList lines;
    std::string bytes;
};

class BuildByteImageTest : public ::testing::TestWithParam<ImageRow> {};

TEST_P(BuildByteImageTest, StoresTheLowByteOfEveryNonBlankLine)
{
    EXPECT_EQ(bytrow::BuildByteImage(GetParam().lines), GetParam().bytes);
}

TEST_P(BuildByteImageTest, GivesTheSameBytesThroughALineSource)
{
    ScriptedLineSource source(GetParam().lines);
    EXPECT_EQ(bytrow::BuildByteImage(source), GetParam().bytes);
}

// Read as spans of many lines: each line found in its span, whatever its
// line break, two-digit lines and others.
TEST_P(BuildByteImageTest, GivesTheSameBytesThroughSpansOfLines)
{
    for (const std::size_t perSpan : {std::size_t{1}, std::size_t{2}, std::size_t{3}, SIZE_MAX}) {
        SpanLineSource source(GetParam().lines, perSpan);
        EXPECT_EQ(bytrow::BuildByteImage(source), GetParam().bytes) << perSpan << " lines a span";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, BuildByteImageTest,
    ::testing::Values(ImageRow{"NoLines", {}, ""},
        ImageRow{"ThreeValues", {"55", "8B", "EC"}, "\x55\x8B\xEC"},
        ImageRow{"BlankLinesSkipped", {"55", "", "  ", "8b"}, "\x55\x8B"},
        ImageRow{"OnlyBlankLines", {"", " ", "\t"}, ""},
        ImageRow{"ControlByteLinesAreBlank", {"\t", "\x01\x1F", "\0"s, "\r\n", "55"}, "\x55"},
        ImageRow{"Zero", {"0"}, "\0"s},
        ImageRow{"LargestValueKeepsFF", {"FFFFFFFF"}, "\xFF"},
        ImageRow{"LeadingZerosThenFF", {"00000000FF"}, "\xFF"},
        ImageRow{"NineBitsKeepsFF", {"1FF"}, "\xFF"},
        ImageRow{"HundredKeepsZero", {"100"}, "\0"s},
        ImageRow{"DeadBeefKeepsEF", {"DEADBEEF"}, "\xEF"},
        ImageRow{"OneDigit", {"7"}, "\x07"},
        ImageRow{"LowerAndUpperCase", {"ab", "AB", "aB"}, "\xAB\xAB\xAB"},
        ImageRow{"OneAndThreeDigitsBesideTwo", {"5", "55", "555", "55", "5"}, "\x05\x55\x55\x55\x05"},
        ImageRow{"TwoBytesThatAreBlank", {"55", " \t", "\t ", "8B"}, "\x55\x8B"},
        ImageRow{"EmptyLinesAtTheEnds", {"", "55", ""}, "\x55"}),
    RowName);

TEST(BuildByteImage, StoresEveryByteValue)
{
    LineList lower;
    LineList upper;
    // The counter is an int so that it can pass 0xFF and end the loop; an unsigned char would wrap
    // to 0. Two digits and the closing NUL fit in the four chars.
    for (int b = 0; b <= 0xFF; ++b) {
        char text[4];
        std::snprintf(text, sizeof text, "%02x", b);
        lower.emplace_back(text);
        std::snprintf(text, sizeof text, "%02X", b);
        upper.emplace_back(text);
    }
    EXPECT_EQ(bytrow::BuildByteImage(lower), AllByteValues());
    EXPECT_EQ(bytrow::BuildByteImage(upper), AllByteValues());
}

TEST(BuildByteImage, HasNoLimitOnTheNumberOfValues)
{
    // One more value than 800 KiB.
    const std::size_t count = 800 * 1024 + 1;
    LineList lines = NumberedLines(count);
    std::string expected;
    expected.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        expected.push_back(static_cast<char>(i & 0xFF));
    lines.resize(count - 1);
    lines.push_back("A5");
    expected.back() = '\xA5';
    EXPECT_EQ(bytrow::BuildByteImage(lines), expected);
}

// ---- Lines that stop the conversion -----------------------------------------

// Each bad line on its own; "Sqve B.bin" in the window runs the same rows.
class BuildByteImageBadLineTest : public ::testing::TestWithParam<BadValueRow> {};

TEST_P(BuildByteImageBadLineTest, FailsWithTheLineAndItsIndex)
{
    const auto failure = ExpectFailure<bytrow::EConvertError>(
        [this] { bytrow::BuildByteImage(LineList{GetParam().line}); }, GetParam().message);
    // Ends the test when no failure was caught, since the next line looks into it.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Line(), 0u);
}

TEST_P(BuildByteImageBadLineTest, FailsWithTheLineAndItsIndexInASpan)
{
    SpanLineSource source({"55", "", GetParam().line, "8B"});
    const auto failure = ExpectFailure<bytrow::EConvertError>([&source] { bytrow::BuildByteImage(source); },
        GetParam().message);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Line(), 2u);
}

INSTANTIATE_TEST_SUITE_P(BadValues, BuildByteImageBadLineTest, ::testing::ValuesIn(BadValueRows()), RowName);

// A bad line among others.
struct FailureRow : NamedRow {
    LineList lines;
    std::string message;
    std::size_t line;
};

class BuildByteImageFailureTest : public ::testing::TestWithParam<FailureRow> {};

TEST_P(BuildByteImageFailureTest, FailsWithTheLineAndItsIndex)
{
    const auto failure = ExpectFailure<bytrow::EConvertError>([this] { bytrow::BuildByteImage(GetParam().lines); },
        GetParam().message);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Line(), GetParam().line);
}

TEST_P(BuildByteImageFailureTest, FailsWithTheLineAndItsIndexInSpans)
{
    for (const std::size_t perSpan : {std::size_t{1}, std::size_t{2}, SIZE_MAX}) {
        SpanLineSource source(GetParam().lines, perSpan);
        const auto failure = ExpectFailure<bytrow::EConvertError>([&source] { bytrow::BuildByteImage(source); },
            GetParam().message);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->Line(), GetParam().line) << perSpan << " lines a span";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, BuildByteImageFailureTest,
    ::testing::Values(FailureRow{"AfterGoodLines", {"55", "8B", "zz"}, "'$zz' is not a valid integer value", 2},
        FailureRow{"TwoBytesOneNoDigit", {"55", "5g", "8B"}, "'$5g' is not a valid integer value", 1},
        FailureRow{"TwoBytesFirstNoDigit", {"55", "g5"}, "'$g5' is not a valid integer value", 1},
        FailureRow{"NinthDigitInALine", {"55", "100000000", "8B"}, "'$100000000' is not a valid integer value", 1},
        FailureRow{"SpacesAroundTwoDigits", {"55", " 8B"}, "'$ 8B' is not a valid integer value", 1},
        FailureRow{"BlankLinesCount", {"55", "", "  ", "+1"}, "'$+1' is not a valid integer value", 3},
        FailureRow{"FirstBadLineWins", {"55", "yy", "zz"}, "'$yy' is not a valid integer value", 1}),
    RowName);

// ---- The callback and the line source ---------------------------------------

TEST(BuildByteImage, CallsBackOnceAfterEachStoredByte)
{
    int calls = 0;
    const std::string bytes = bytrow::BuildByteImage({"55", "", "8B", "  ", "EC"}, [&] { ++calls; });
    EXPECT_EQ(bytes, "\x55\x8B\xEC");
    // Five lines but three bytes: the two blank lines make no call of their own.
    EXPECT_EQ(calls, 3);
}

TEST(BuildByteImage, CallsBackForTheGoodLinesBeforeAFailure)
{
    int calls = 0;
    ExpectFailure<bytrow::EConvertError>(
        [&] {
            bytrow::BuildByteImage({"55", "8B", "zz", "EC"}, [&] { ++calls; });
        },
        "'$zz' is not a valid integer value");
    // The calls for 55 and 8B have been made by the time zz fails; EC is not reached.
    EXPECT_EQ(calls, 2);
}

TEST(BuildByteImage, CallbackAlsoRunsDuringLongStretchesOfBlankLines)
{
    int calls = 0;
    const LineList blanks(10'000, "  ");
    EXPECT_EQ(bytrow::BuildByteImage(blanks, [&] { ++calls; }), "");
    // Nothing is stored, so these calls come from the blank lines alone. Without them a long blank
    // stretch would give the callback no chance to stop the run. The count is exact: another
    // spacing of the calls may fail here.
    EXPECT_EQ(calls, 2);
}

TEST(BuildByteImage, StopsWhenTheCallbackAborts)
{
    int calls = 0;
    ExpectFailure<StopRequested>(
        [&] {
            bytrow::BuildByteImage({"55", "8B", "EC"}, [&] {
                if (++calls == 2)
                    throw StopRequested();
            });
        },
        "Operation aborted");
    // The exception leaves BuildByteImage with its own type and text, and EC gets no call after
    // it.
    EXPECT_EQ(calls, 2);
}

TEST(BuildByteImage, AsksTheCountOnceAndReadsEachLineOnceInOrder)
{
    ScriptedLineSource source({"55", "", "8B", " ", "EC"});
    bytrow::BuildByteImage(source, [] {});
    EXPECT_EQ(source.countCalls, 1);
    EXPECT_EQ(source.reads, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

TEST(BuildByteImage, ReadsEachLineAsItStandsWhenReached)
{
    ScriptedLineSource source({"01", "02", "03"});
    int calls = 0;
    const std::string bytes = bytrow::BuildByteImage(source, [&] {
        if (++calls == 1)
            source.lines = {"AA", "BB", "CC"};
    });
    EXPECT_EQ(bytes, "\x01\xBB\xCC");
}

TEST(BuildByteImage, KeepsTheCountTakenAtTheStart)
{
    ScriptedLineSource source({"01", "02"});
    // Each stored byte adds a line, so a run that asked for the count again would not come to an
    // end. With the count of 2 taken first, the added FF lines are not read.
    const std::string bytes = bytrow::BuildByteImage(source, [&] { source.lines.push_back("FF"); });
    EXPECT_EQ(bytes, "\x01\x02");
    EXPECT_EQ(source.reads, (std::vector<std::size_t>{0, 1}));
}

TEST(BuildByteImage, SkipsLinesRemovedWhileItRuns)
{
    ScriptedLineSource source({"01", "02", "03"});
    const std::string bytes = bytrow::BuildByteImage(source, [&] { source.lines.resize(1); });
    EXPECT_EQ(bytes, "\x01");
    EXPECT_EQ(source.reads, (std::vector<std::size_t>{0, 1, 2}));
}

TEST(BuildByteImage, FailsOnALineChangedWhileItRuns)
{
    ScriptedLineSource source({"01", "02", "03"});
    const auto failure = ExpectFailure<bytrow::EConvertError>(
        [&] { bytrow::BuildByteImage(source, [&] { source.lines[2] = "0x03"; }); },
        "'$0x03' is not a valid integer value");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Line(), 2u);
}

// A source that tells when its lines change, counting how often it is asked.
class VersionedSource : public ScriptedLineSource {
public:
    using ScriptedLineSource::ScriptedLineSource;
    std::optional<std::uint64_t> Version() override
    {
        ++versionCalls;
        return version;
    }

    std::uint64_t version = 0;
    int versionCalls = 0;
};

TEST(BuildByteImage, AsksTheVersionOnlyAfterTheStepRan)
{
    VersionedSource source(LineList(10'000, "7F"));
    std::atomic<bool> due{false};
    int runs = 0;
    EXPECT_EQ(bytrow::BuildByteImage(source, bytrow::PacedStep([&] { ++runs; }, &due)), std::string(10'000, '\x7F'));
    EXPECT_EQ(runs, 0);
    const int atStart = source.versionCalls;
    EXPECT_LE(atStart, 2);

    // Due after every byte: asked after every byte.
    due = true;
    source.versionCalls = 0;
    bytrow::BuildByteImage(source, bytrow::PacedStep([&] { ++runs; }, &due));
    EXPECT_EQ(runs, 10'000);
    EXPECT_EQ(source.versionCalls, atStart + 10'000);
}

// Lines read ahead are read again after a step that ran and changed the
// version; a step that leaves the version as it was leaves them.
TEST(BuildByteImage, ReadsAgainTheLinesAStepChanged)
{
    for (const bool changesVersion : {true, false}) {
        SpanLineSource source({"01", "02", "03", "04"});
        std::atomic<bool> due{true};
        int runs = 0;
        const auto step = [&] {
            due = false;
            ++runs;
            source.lines = {"AA", "BB", "CC", "DD"};
            if (changesVersion)
                ++source.version;
        };
        const std::string bytes = bytrow::BuildByteImage(source, bytrow::PacedStep(step, &due));
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(bytes, changesVersion ? "\x01\xBB\xCC\xDD" : "\x01\x02\x03\x04");
        // Read on from the line after the step.
        const std::vector<std::size_t> spans = changesVersion ? std::vector<std::size_t>{0, 1}
                                                              : std::vector<std::size_t>{0};
        EXPECT_EQ(source.spans, spans);
    }
}

} // namespace

} // namespace bytrow::test
