/*
 * Gives the file-fault tests their POSIX rows: a setup puts a symbolic link in the current
 * directory, and a second function gives the error text to expect. Open and create failures build
 * that text from the directory handed in, while the full-device rows expect the same fixed text
 * whatever the path.
 */
#include "tests/window/FileFaultRow.h"

#include "tests/support/posix/FullDevice.h"

namespace bytrow::test {

// Links the kernel follows to a missing file, a missing directory and a full
// device.
std::vector<FileFaultRow> SystemFileFaultRows()
{
    return {
        FileFaultRow{"ATxtABrokenLink", 2, [] { std::filesystem::create_symlink("gone.txt", "a.txt"); },
            [](const std::filesystem::path& dir) {
                return OpenFailure(dir / "a.txt", "No such file or directory");
            }},
        FileFaultRow{"BTxtInAMissingDirectory", 1,
            [] { std::filesystem::create_symlink("missing/b.txt", "b.txt"); },
            [](const std::filesystem::path& dir) {
                // Creating through a link makes its target, so a missing target alone would not
                // fail; the missing directory does.
                return CreateFailure(dir / "b.txt", "No such file or directory");
            }},
        FileFaultRow{"BTxtOnAFullDisk", 1, [] { std::filesystem::create_symlink(FullDevice(), "b.txt"); },
            [](const std::filesystem::path&) { return std::string("Stream write error."); }},
        FileFaultRow{"BBinInAMissingDirectory", 4,
            [] { std::filesystem::create_symlink("missing/b.bin", "b.bin"); },
            [](const std::filesystem::path& dir) {
                return CreateFailure(dir / "b.bin", "No such file or directory");
            }},
        FileFaultRow{"BBinOnAFullDisk", 4, [] { std::filesystem::create_symlink(FullDevice(), "b.bin"); },
            [](const std::filesystem::path&) { return std::string("Stream write error."); }},
    };
}

} // namespace bytrow::test
