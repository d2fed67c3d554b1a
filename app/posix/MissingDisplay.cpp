/*
 * Judges from the environment and the command line alone, without trying to connect; an empty
 * string means nothing is missing.
 */
#include "app/MissingDisplay.h"

#include <string_view>

namespace bytrow {

std::string MissingDisplay(std::span<char* const> arguments, const EnvironmentLookup& environment)
{
    const auto set = [&](const char* name) {
        const char* value = environment(name);
        // A variable set to nothing counts as unset.
        return value != nullptr && *value != '\0';
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM"))
        return {};
    // Qt takes "-platform NAME" and "--platform NAME" anywhere after the name.
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
        // The loop stops before the last argument, where a flag would have no name after it.
        const std::string_view argument = arguments[i];
        if (argument == "-platform" || argument == "--platform")
            return {};
    }
    return "Bytrow needs a graphical desktop, and none was found: run it on an X11 or Wayland "
           "desktop, or set DISPLAY or WAYLAND_DISPLAY (QT_QPA_PLATFORM=offscreen runs it without a screen).";
}

} // namespace bytrow
