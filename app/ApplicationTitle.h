#pragma once

#include <string>
#include <string_view>

namespace bytrow {

// The title of the program as its message boxes show it: the executable's
// file name without its directory and without everything from its first
// period on, every character after the first in lower case
// ("MyTool.Release.exe" gives "Mytool"), whatever its script. The path has
// "/" between its parts, as Qt gives it on every system, and its name is read
// as UTF-8; a name that is no UTF-8 keeps its bytes, and only A to Z change.
std::string ApplicationTitle(std::string_view executablePath);

// Fixes the application title from the running executable's file name, as
// the application's name, which Qt keeps.
void SetApplicationTitle();

} // namespace bytrow
