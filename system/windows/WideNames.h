#pragma once

#include <string>

// Names as Windows' wide functions take them: the program's byte-string
// names are UTF-8 on Windows, turned into UTF-16 here and back.
namespace bytrow {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

// The absolute form of a name (GetFullPathNameW): the current directory and
// drive put before a relative name; links are not resolved.
std::wstring FullWidePath(const std::wstring& name);

// The directory part of a path with its last separator ("C:\dir\" of
// "C:\dir\name"), or "" for a name alone.
std::wstring WideDirectoryPart(const std::wstring& path);

} // namespace bytrow
