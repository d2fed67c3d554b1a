#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/NamedRow.h"

// A failure of the files that a button meets, shown in the failure box: the
// rows every system has are in TForm1Tests.cpp, each system's own in
// posix/FileFaultRows.cpp and windows/FileFaultRows.cpp.
namespace bytrow::test {

struct FileFaultRow : NamedRow {
    int button;        // 1 to 4
    void (*arrange)(); // makes the fault in the current directory
    // The failure's message, for the directory the test runs in.
    std::string (*message)(const std::filesystem::path& dir);
};

// "Cannot open file "PATH". REASON." and "Cannot create file "PATH". REASON."
// with the path as the program names it (absolute, in UTF-8).
std::string OpenFailure(const std::filesystem::path& file, const std::string& reason);
std::string CreateFailure(const std::filesystem::path& file, const std::string& reason);

// The rows of this system alone.
std::vector<FileFaultRow> SystemFileFaultRows();

} // namespace bytrow::test
