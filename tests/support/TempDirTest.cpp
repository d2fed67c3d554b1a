#include "tests/support/TempDirTest.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace bytrow::test {

void TempDirTest::SetUp()
{
    std::string pattern = ::testing::TempDir() + "bytrow-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ASSERT_NE(::mkdtemp(name.data()), nullptr) << "cannot make a directory from " << pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(name.data());
    dir_ = std::filesystem::current_path();
}

void TempDirTest::TearDown()
{
    if (!previous_.empty())
        std::filesystem::current_path(previous_);
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

} // namespace bytrow::test
