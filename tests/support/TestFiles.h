#pragma once

#include <filesystem>
#include <set>
#include <string>

// Small byte-for-byte file helpers for tests, kept apart from the code under
// test on purpose: a test must not check the file functions with themselves.

namespace bytrow::test {

// A name as the program writes it (bytes; UTF-8 on Windows) as a path, and
// back.
std::filesystem::path FilePath(const std::string& name);
std::string PathText(const std::filesystem::path& path);

// Writes exactly `bytes` to the file `name`, replacing what it held.
void PutFile(const std::string& name, const std::string& bytes);

// Every byte of the file `name`.
std::string FileBytes(const std::string& name);

// Whether anything, even a dangling link, has the name `name`.
bool FileExists(const std::string& name);

// The names in the directory `dir`, so a file left behind shows.
std::set<std::string> FileNames(const std::string& dir = ".");

// Every byte value from 0x00 to 0xFF, in order.
std::string AllByteValues();

// Bytes enough to need several reads: every byte value over and over.
std::string ManyBytes();

} // namespace bytrow::test
