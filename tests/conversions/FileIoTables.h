#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/NamedRow.h"
#include "tests/support/TempDirTest.h"

// The tables of the file functions whose rows differ by system: the tests are
// FileIoTests.cpp's, the rows each system's (posix/FileIoPosixTests.cpp,
// windows/FileIoWindowsTests.cpp).
namespace bytrow::test {

// A file that cannot be opened: made by `prepare` in the current directory,
// named `file` there, refused with the system's text `reason`.
struct OpenFailureRow : NamedRow {
    void (*prepare)();
    std::string file;
    std::string reason;
};

using ReadFileFailureTest = TempDirTestWithParam<OpenFailureRow>;
using WriteFileFailureTest = TempDirTestWithParam<OpenFailureRow>;

// One of the system's error codes and its text: as each system that may run
// the tests words it (Windows and wine word theirs apart).
struct ErrorTextRow : NamedRow {
    int error;
    std::vector<std::string> texts;
};

class OsErrorTextTest : public ::testing::TestWithParam<ErrorTextRow> {};

} // namespace bytrow::test
