// A big room is made a few megabytes at a time with the step between, so
// the caller's window answers even where fresh memory comes slowly; the
// string keeps what it held.

#include <string>

#include <gtest/gtest.h>

#include "conversions/BigBuffer.h"

namespace bytrow::test {

namespace {

TEST(ReserveBig, MakesABigRoomWithTheStepBetweenItsPieces)
{
    std::string bytes = "AB";
    int steps = 0;
    bytrow::ReserveBig(bytes, std::size_t{20} << 20, [&steps] { ++steps; });
    EXPECT_GE(bytes.capacity(), std::size_t{20} << 20);
    EXPECT_EQ(bytes, "AB");
    EXPECT_GE(steps, 4);
}

} // namespace

} // namespace bytrow::test
