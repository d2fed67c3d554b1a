// A big room is made a few megabytes at a time with the step between, so
// the caller's window answers even where fresh memory comes slowly; the
// string keeps what it held, and every byte of the room takes what is
// written, whichever page size its parts were given.

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "conversions/BigBuffer.h"

namespace bytrow::test {

namespace {

constexpr std::size_t Mb = std::size_t{1} << 20;

TEST(ReserveBig, MakesABigRoomWithTheStepBetweenItsPieces)
{
    std::string bytes = "AB";
    int steps = 0;
    bytrow::ReserveBig(bytes, std::size_t{20} << 20, [&steps] { ++steps; });
    EXPECT_GE(bytes.capacity(), std::size_t{20} << 20);
    EXPECT_EQ(bytes, "AB");
    EXPECT_GE(steps, 4);
}

// Rooms on either side of the sizes where the choice of page size and the
// pages made ahead change: too small to ask anything, big enough for large
// pages but not to try both sizes, just big enough to try them, made at
// once with the caller, and made on a thread beside it.
class ReserveBigSizes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ReserveBigSizes, KeepsWhatTheStringHeldAndTakesEveryByteWritten)
{
    const std::size_t capacity = GetParam();
    std::string bytes(1000, 'k');
    bytrow::ReserveBig(bytes, capacity);
    ASSERT_GE(bytes.capacity(), capacity);
    EXPECT_EQ(bytes, std::string(1000, 'k'));
    bytes.resize(capacity);
    for (std::size_t at = 1000; at < capacity; ++at)
        bytes[at] = static_cast<char>(at * 7 % 251);
    std::size_t wrong = 0;
    for (std::size_t at = 0; at < capacity; ++at)
        wrong += bytes[at] != (at < 1000 ? 'k' : static_cast<char>(at * 7 % 251));
    EXPECT_EQ(wrong, 0u);
}

INSTANTIATE_TEST_SUITE_P(AroundEachSize, ReserveBigSizes,
    ::testing::Values(Mb - 1, Mb + 1000, 4 * Mb, 11 * Mb, 13 * Mb, 32 * Mb, 32 * Mb + 4096, 70 * Mb + 17));

TEST(ReserveBig, ARoomGivenBackAtOnceLeavesTheNextRoomWhole)
{
    // The pages of a big room are still being made beside the caller when
    // it goes; the room that takes its memory next holds what it is given.
    for (int round = 0; round < 3; ++round) {
        {
            std::string gone;
            bytrow::ReserveBig(gone, 64 * Mb);
        }
        std::string next(48 * Mb, static_cast<char>('a' + round));
        EXPECT_EQ(next.find_first_not_of(static_cast<char>('a' + round)), std::string::npos);
    }
}

} // namespace

} // namespace bytrow::test
