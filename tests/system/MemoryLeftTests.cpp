#include <cstddef>

#include <gtest/gtest.h>

#include "system/MemoryLeft.h"

namespace bytrow::test {

namespace {

// Whatever the machine, a process that runs has some memory left, and the
// input limit and the undo budget are a part of it: never nothing.
TEST(MemoryLeft, IsSomeMemoryButNotNothing)
{
    EXPECT_GT(MemoryLeft(), std::size_t{4} << 20);
}

} // namespace

} // namespace bytrow::test
