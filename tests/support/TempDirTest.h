#pragma once

#include <filesystem>

#include <gtest/gtest.h>

namespace bytrow::test {

// Runs each test inside a fresh empty directory that is also the current
// directory, so the fixed file names "a.txt", "b.txt" and "b.bin" land there.
// The previous current directory comes back and the directory is removed at
// the end.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The directory as the system reports it for the current directory.
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

// Parameterized tests that also run inside a fresh current directory.
template <typename Row>
class TempDirTestWithParam : public TempDirTest, public ::testing::WithParamInterface<Row> {
};

} // namespace bytrow::test
