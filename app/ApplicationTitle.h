#pragma once

#include <string>
#include <string_view>

namespace bytrow {

// The title of the program as its message boxes show it: the executable's
// file name without its directory and without everything from its first
// period on, every character after the first in lower case
// ("MyTool.Release.exe" gives "Mytool").
std::string ApplicationTitle(std::string_view executablePath);

// The text of the failure box for a failure's message: a period is added when
// the last byte sorts after "." (above 0x2E); a message ending in ".", a
// blank, ")" or any other byte up to 0x2E is shown as it is.
std::string FailureText(std::string_view message);

} // namespace bytrow
