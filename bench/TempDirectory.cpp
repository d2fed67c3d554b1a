/*
 * Claims a directory by creating it under a random name, and removes the whole tree when the
 * object goes. If the constructor throws, no destructor runs.
 */
#include "TempDirectory.h"

#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace bytrow::bench {

TempDirectory::TempDirectory()
{
    // A name nobody has taken: create_directory says whether it made it.
    std::random_device seed;
    std::mt19937_64 engine(seed());
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = temp / ("bytrow-bench-" + std::to_string(engine() % 1'000'000'000));
        // False means the directory already exists, so another name is tried; other errors throw
        // at once.
        if (std::filesystem::create_directory(candidate)) {
            path_ = std::move(candidate);
            return;
        }
    }
    throw std::system_error(std::make_error_code(std::errc::file_exists), "no fresh directory in " + temp.string());
}

TempDirectory::~TempDirectory()
{
    std::error_code ignored;
    // The error_code overload reports failure without throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

} // namespace bytrow::bench
