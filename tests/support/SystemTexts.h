#pragma once

#include <string>

// The system's texts for the failures that tests of every system meet, one
// file of each per system (posix/SystemTexts.cpp, windows/SystemTexts.cpp):
// as the file functions' failures give them.
namespace bytrow::test {

// "a.txt" is not there.
std::string NoSuchFileText();

// "a.txt" is a directory.
std::string DirectoryAsFileText();

} // namespace bytrow::test
