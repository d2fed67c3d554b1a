#pragma once

#include <functional>
#include <span>
#include <string>

namespace bytrow {

// Reads one environment variable: its value, or nullptr where it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// What the program says, on one line, when it has nowhere to show its window,
// checked before Qt starts (which would abort with a text about its platform
// plugins): empty where a display is given. On X11 and Wayland systems that
// is DISPLAY, WAYLAND_DISPLAY (where it is set, Qt takes Wayland), a Qt
// platform named by QT_QPA_PLATFORM, or Qt's -platform option among
// ARGUMENTS (the program's own name first); Windows always has one.
std::string MissingDisplay(std::span<char* const> arguments, const EnvironmentLookup& environment);

} // namespace bytrow
