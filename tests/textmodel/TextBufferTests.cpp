/*
 * Checks a text kept in two pieces with a gap between them, where edits move the gap. Edits are
 * repeated on a plain string and the two compared, while reads, copies and searches for line
 * breaks are aimed at places on both sides of the gap and across it. The rest covers taking over a
 * string's memory and a Reserve that is stopped midway.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/StopRequested.h"
#include "textmodel/TextBuffer.h"

namespace bytrow::test {

namespace {

std::string Joined(const TextBuffer::Pieces& pieces)
{
    return std::string(pieces[0]) + std::string(pieces[1]);
}

TEST(TextBuffer, EditsAnywhereKeepEveryByte)
{
    TextBuffer text;
    std::string mirror;
    // Every byte value once, zero included, so a text cut short at a zero byte would show.
    const std::string all = [] {
        std::string bytes;
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
        return bytes;
    }();
    // In the middle, at both ends, and again where the gap is not.
    for (std::size_t pos : {0u, 0u, 100u, 512u, 3u, 700u}) {
        pos = std::min(pos, mirror.size());
        text.Insert(pos, all);
        mirror.insert(pos, all);
        ASSERT_EQ(Joined(text.All()), mirror);
    }
    // Each range must lie inside what is left: 1536 bytes shrink to 1526, 1226 and 1225, and the
    // last range ends at 1180.
    for (const auto& [pos, length] : {std::pair{0u, 10u}, {500u, 300u}, {2u, 1u}, {900u, 280u}}) {
        text.Remove(pos, length);
        mirror.erase(pos, length);
        ASSERT_EQ(Joined(text.All()), mirror);
        ASSERT_EQ(text.Size(), mirror.size());
    }
    for (std::size_t i = 0; i < mirror.size(); ++i)
        ASSERT_EQ(text.At(i), mirror[i]) << i;
}

TEST(TextBuffer, ReadAcrossTheGapCopiesOnlyThen)
{
    TextBuffer text;
    text.Insert(0, "abcdef");
    text.Insert(3, "XY"); // the gap now stands after "abcXY"
    std::string scratch = "unused";
    const std::string_view before = text.Read(0, 4, scratch);
    EXPECT_EQ(before, "abcX");
    EXPECT_EQ(scratch, "unused") << "a range on one side of the gap is read in place";
    // Y stands before the gap and "de" after it, so this range has to be put together in scratch.
    EXPECT_EQ(text.Read(4, 3, scratch), "Yde");
    EXPECT_EQ(text.Copy(2, 5), "cXYde");
    // Starts right behind the gap, and still comes as the first piece, not after an empty one.
    EXPECT_EQ(text.Range(5, 1)[0], "d");
}

TEST(TextBuffer, AdoptedTextIsTakenWithoutACopyAndTakesEdits)
{
    std::string bytes(1000, 'a');
    // Makes the string too long to be stored inside the object, so a move hands over its memory
    // and the address can be compared. The address is read afterwards, as reserve may move the
    // bytes.
    bytes.reserve(5000);
    const char* const where = bytes.data();
    TextBuffer text;
    text.Adopt(std::move(bytes));
    EXPECT_EQ(text.Size(), 1000u);
    EXPECT_EQ(text.All()[0].data(), where);
    text.Insert(1000, "b");
    text.Insert(0, "c");
    EXPECT_EQ(Joined(text.All()), "c" + std::string(1000, 'a') + "b");
}

TEST(TextBuffer, LineBreakLengthAndTheNextBreak)
{
    TextBuffer text;
    text.Insert(0, "ab\r\ncd\ref\n\n");
    text.Insert(2, ""); // nothing
    text.Insert(5, "x"); // "ab\r\ncxd\ref\n\n", gap after the x
    EXPECT_EQ(text.LineBreakLength(2), 2u);
    // Asked at the LF of a CR LF, the break is that one byte.
    EXPECT_EQ(text.LineBreakLength(3), 1u);
    EXPECT_EQ(text.LineBreakLength(7), 1u);
    EXPECT_EQ(text.LineBreakLength(0), 0u);
    EXPECT_EQ(text.LineBreakLength(text.Size()), 0u);
    EXPECT_EQ(text.FindLineBreak(0), 2u);
    EXPECT_EQ(text.FindLineBreak(4), 7u) << "across the gap";
    EXPECT_EQ(text.FindLineBreak(8), 10u);
    // With no break left, the answer is the size of the text.
    EXPECT_EQ(text.FindLineBreak(12), 12u);
}

TEST(TextBuffer, ReserveStoppedByTheStepLeavesTheText)
{
    TextBuffer text;
    text.Adopt(std::string(20 << 20, 'q'));
    text.Insert(5, "middle");
    int steps = 0;
    // The step throws out of Reserve. Size and bytes must be as before, and the copy below reads
    // across the gap after "middle" to see both sides.
    EXPECT_THROW(text.Reserve(64 << 20, StopAt{2, &steps}), StopRequested);
    EXPECT_EQ(text.Size(), (20u << 20) + 6);
    EXPECT_EQ(text.Copy(0, 12), "qqqqqmiddleq");
    // The same Reserve, not stopped, must still work after the failed one.
    text.Reserve(64 << 20);
    text.Insert(text.Size(), "end");
    EXPECT_EQ(text.Copy(text.Size() - 4, 4), "qend");
}

} // namespace

} // namespace bytrow::test
