// A limit set on the process counts in the memory left, as a container's
// does (ControlGroupMemoryTests.cpp): a child process with a limit of its
// own on its address space.

#include <cstddef>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include "system/MemoryLeft.h"
#include "tests/support/Sanitized.h"
#include "tests/support/posix/ChildProcess.h"

namespace bytrow::test {

namespace {

TEST(ProcessLimit, KeepsTheMemoryLeftWithinIt)
{
    if (Sanitized)
        GTEST_SKIP() << "AddressSanitizer's shadow memory takes more address space than the limit leaves";
    constexpr std::size_t Limit = std::size_t{3} << 30;
    const std::string outcome = InChild(
        [] {
            rlimit limit{};
            if (::getrlimit(RLIMIT_AS, &limit) != 0)
                throw std::runtime_error("getrlimit failed");
            limit.rlim_cur = Limit;
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                throw std::runtime_error("setrlimit failed");
        },
        [] {
            if (MemoryLeft() > Limit)
                throw std::runtime_error("left " + std::to_string(MemoryLeft()));
        });
    EXPECT_EQ(outcome, "done");
}

} // namespace

} // namespace bytrow::test
