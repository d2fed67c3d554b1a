/*
 * Gives each test a directory of its own by moving the whole process into it, so tests sharing a
 * process cannot run at the same time.
 */
#include "tests/support/TempDirTest.h"

#include <random>
#include <string>
#include <system_error>

namespace bytrow::test {

void TempDirTest::SetUp()
{
    // A name no other test has: made anew until the system says it is new.
    std::random_device seed;
    std::mt19937_64 random(seed());
    std::filesystem::path made;
    for (int attempt = 0; attempt < 100 && made.empty(); ++attempt) {
        std::filesystem::path name = std::filesystem::path(::testing::TempDir())
            / ("bytrow-" + std::to_string(random() % 1'000'000'000));
        std::error_code error;
        // False also when the name already exists, so a directory somebody else made is not taken
        // over and later removed.
        if (std::filesystem::create_directory(name, error))
            made = name;
    }
    ASSERT_FALSE(made.empty()) << "cannot make a directory in " << ::testing::TempDir();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(made);
    dir_ = std::filesystem::current_path();
}

void TempDirTest::TearDown()
{
    // Leaves the directory before removing it, as Windows refuses to remove a current directory.
    // Both paths are empty if SetUp made none.
    if (!previous_.empty())
        std::filesystem::current_path(previous_);
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

} // namespace bytrow::test
