/*
 * Writes, reads and lists files through the standard library alone, with names converted between
 * bytes and paths in one pair of functions.
 */
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <gtest/gtest.h>

namespace bytrow::test {

std::filesystem::path FilePath(const std::string& name)
{
    // The char8_t string makes the path read the bytes as UTF-8 on Windows instead of in the
    // system code page.
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string PathText(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void PutFile(const std::string& name, const std::string& bytes)
{
    std::ofstream out(FilePath(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, so that a failure to flush the last buffered bytes shows too.
    out.close();
    ASSERT_TRUE(out) << "cannot write " << name;
}

std::string FileBytes(const std::string& name)
{
    std::ifstream in(FilePath(name), std::ios::binary);
    // Does not stop the test: an unreadable file is reported and then gives an empty string.
    EXPECT_TRUE(in) << "cannot read " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& name)
{
    std::error_code ignored;
    // Looks at the link itself, where a plain exists() would follow it and miss a dangling one.
    return std::filesystem::exists(std::filesystem::symlink_status(FilePath(name), ignored));
}

std::string AllByteValues()
{
    std::string bytes;
    for (int b = 0; b <= 0xFF; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

std::string ManyBytes()
{
    std::string bytes;
    // 1200 rounds of 256 bytes make 307200 bytes.
    for (int i = 0; i < 1200; ++i)
        bytes += AllByteValues();
    return bytes;
}

std::set<std::string> FileNames(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FilePath(dir)))
        names.insert(PathText(entry.path().filename()));
    return names;
}

} // namespace bytrow::test
