/*
 * Feeds bytrow::MissingDisplay a made-up command line and environment from each row and checks
 * whether the message it returns is empty. The environment goes in as a lookup function that reads
 * the row's map, so a row can set or leave out a variable without touching the process's own.
 */
#include "app/MissingDisplay.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/NamedRow.h"

namespace bytrow::test {

namespace {

struct DisplayRow : NamedRow {
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments; // after the program's name
    bool refused;
};

class MissingDisplayTest : public ::testing::TestWithParam<DisplayRow> {};

TEST_P(MissingDisplayTest, RefusesOnlyWithoutADisplay)
{
    const DisplayRow& row = GetParam();
    // `arguments` will hold pointers into these strings, so every word must be in place before the
    // first pointer is taken, and the strings must outlive the call.
    std::vector<std::string> words{"Bytrow"};
    words.insert(words.end(), row.arguments.begin(), row.arguments.end());
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    const std::string message = bytrow::MissingDisplay(arguments, [&](const char* name) -> const char* {
        const auto found = row.environment.find(name);
        // A name the row leaves out gives null, as std::getenv does for an unset variable;
        // EmptyValues gives pointers to empty strings instead.
        return found == row.environment.end() ? nullptr : found->second.c_str();
    });
    if (row.refused) {
        EXPECT_NE(message.find("needs a graphical desktop"), std::string::npos) << message;
        EXPECT_NE(message.find("DISPLAY"), std::string::npos) << message;
        // A refusal must be one line: even a line feed at its end fails the row.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    } else {
        EXPECT_EQ(message, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, MissingDisplayTest,
    ::testing::Values(DisplayRow{"Nothing", {}, {}, true},
        DisplayRow{"X11", {{"DISPLAY", ":0"}}, {}, false},
        DisplayRow{"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
        DisplayRow{"QtPlatform", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
        DisplayRow{"PlatformOption", {}, {"-platform", "offscreen"}, false},
        DisplayRow{"PlatformOptionTwoDashes", {}, {"--platform", "offscreen"}, false},
        // Set but empty is not set: an ssh session with DISPLAY= cleared.
        DisplayRow{"EmptyValues", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, {}, true},
        // A Wayland session's name alone gives Qt no compositor to reach.
        DisplayRow{"WaylandSessionOnly", {{"XDG_SESSION_TYPE", "wayland"}}, {}, true},
        // The option without its name gives Qt nothing to start.
        DisplayRow{"PlatformOptionLast", {}, {"-platform"}, true},
        DisplayRow{"OtherOption", {}, {"-style", "fusion"}, true}),
    RowName);

} // namespace

} // namespace bytrow::test
