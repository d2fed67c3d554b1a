/*
 * Builds the texts of open and create failures around the path from PathText; the reason must come
 * without its final period.
 */
#include "tests/window/FileFaultRow.h"

#include "tests/support/TestFiles.h"

namespace bytrow::test {

std::string OpenFailure(const std::filesystem::path& file, const std::string& reason)
{
    return "Cannot open file \"" + PathText(file) + "\". " + reason + ".";
}

std::string CreateFailure(const std::filesystem::path& file, const std::string& reason)
{
    return "Cannot create file \"" + PathText(file) + "\". " + reason + ".";
}

} // namespace bytrow::test
