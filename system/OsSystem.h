#pragma once

#include <cstddef>
#include <string>

// What the file functions ask of the system beyond the files themselves and
// the memory (MemoryLeft.h), one file of each per system (posix/OsSystem.cpp,
// windows/OsSystem.cpp).
namespace bytrow {

// The name expanded against the current directory, as the system names
// that; links are not resolved. A current directory that has been removed
// is still named, as the system names it then.
std::string FullPath(const std::string& name);

// The system's own text for one of its error codes, as the system gives it.
std::string SystemErrorText(int error);

// The system's codes for two failures the file functions find themselves:
// more bytes than the memory can take, and a directory where a file was
// wanted.
int NoMemoryError();
int IsADirectoryError();

} // namespace bytrow
