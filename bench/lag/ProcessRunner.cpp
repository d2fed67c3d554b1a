/*
 * Starts this same executable once per chosen input, reads the tab-separated lines the child
 * prints, and turns them into a table and, when asked, a file. Lines tagged "row" are gathered in
 * order across the inputs, and lines tagged "info" are counted by value, so a setting that
 * differed between processes shows up as two values. The fields are read by position, so their
 * order here has to match what PrintRow writes in Sequencer.cpp. Children run one after another,
 * and a failed one sets the status without stopping those after it.
 */
#include "lag/ProcessRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lag/LagInputs.h"

namespace bytrow::lag {

namespace {

// Keeps empty fields, because the columns are found by position and a row's flag and note are
// often empty. std::getline gives no field after a final separator, so "a,b," would yield two; the
// check on the last character adds the third. An empty line yields no fields.
std::vector<std::string> Split(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream stream(line);
    while (std::getline(stream, field, separator))
        fields.push_back(field);
    if (!line.empty() && line.back() == separator)
        fields.emplace_back();
    return fields;
}

// A time as the table shows it.
std::string Figure(double ms, const std::string& flag = "")
{
    // The flag decides first: "-" gives a bare dash, and ">" gives a bound in whole seconds, so
    // 150000 becomes "> 150 s". Otherwise 1234 becomes "1.23 s" and 87.6 becomes "88 ms".
    char text[64];
    if (flag == "-")
        return "-";
    if (flag == ">")
        std::snprintf(text, sizeof text, "> %.0f s", ms / 1000);
    else if (ms >= 1000)
        std::snprintf(text, sizeof text, "%.2f s", ms / 1000);
    else
        std::snprintf(text, sizeof text, "%.0f ms", ms);
    return text;
}

} // namespace

int RunAll(const std::string& tsvPath)
{
    std::vector<std::string> chosen;
    if (const char* list = std::getenv("LAG_CASES"); list != nullptr && *list != '\0')
        chosen = Split(list, ',');
    // The link names the running binary whatever the working directory or argv[0], so the children
    // are the same build.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::vector<std::string>> rows;
    std::map<std::string, std::map<std::string, int>> infos; // name -> value -> processes
    int status = 0;
    for (const Input& input : Inputs()) {
        const bool named = std::find(chosen.begin(), chosen.end(), input.name) != chosen.end();
        // Without a list, all inputs run but those marked byNameOnly; with one, only the named
        // run, marked or not.
        if (chosen.empty() ? input.byNameOnly : !named)
            continue;
        std::cerr << "window_lag: " << input.label << '\n';
        const std::string command = "'" + self + "' --case " + input.name;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            throw std::runtime_error("cannot start " + command);
        std::string output;
        char chunk[4096];
        std::size_t got;
        // Read to the end before pclose: a child with more output than the pipe holds would
        // otherwise block on writing while this process waits for it.
        while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            output.append(chunk, got);
        const int exit = ::pclose(pipe);
        std::size_t mine = 0;
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            std::vector<std::string> fields = Split(line, '\t');
            // The tag and ten values, as PrintRow writes them. Other lines, "stretch_at" among
            // them, are passed over.
            if (fields.size() == 11 && fields[0] == "row") {
                rows.push_back(fields);
                ++mine;
            } else if (fields.size() == 3 && fields[0] == "info") {
                ++infos[fields[1]][fields[2]];
            }
        }
        // A step cut at the cap is no failure: that child still prints a row for each remaining
        // step and exits with 0.
        if (exit != 0 || mine < input.steps.size()) {
            std::cerr << "window_lag: " << input.name << " failed\n";
            status = 1;
        }
    }

    std::printf("%-40s %-18s %9s %9s %9s %9s %8s %8s  %s\n", "input", "command", "returned", "work", "stretch", "raw",
        "progress", "shown", "note");
    // The commands that held the window longer than a key may take to show,
    // and the keys that took longer.
    std::vector<std::string> over;
    for (const auto& r : rows) {
        // row, input, command, returned ms, work ms, work flag, stretch ms, raw ms, progress boxes, note,
        // shown ms.
        const std::string& flag = r[5];
        const bool run = flag != "-";
        // A step cut short: its longest stretch may have gone on longer.
        const std::string atLeast = flag == ">" || flag == "busy" ? ">= " : "";
        const double returnedMs = std::atof(r[3].c_str());
        const std::string returned = !run ? "-" : returnedMs < 0 ? "no" : Figure(returnedMs);
        // With 2500 ms, "busy" gives ">= 2.50 s" and an empty flag "2.50 s".
        const std::string work = flag == "busy" ? ">= " + Figure(std::atof(r[4].c_str()))
                                                : Figure(std::atof(r[4].c_str()), flag);
        const std::string stretch = run ? atLeast + Figure(std::atof(r[6].c_str())) : "-";
        const std::string raw = run ? atLeast + Figure(std::atof(r[7].c_str())) : "-";
        const std::string progress = !run ? "-" : r[8] == "0" ? "no" : r[8] == "1" ? "yes" : "yes x" + r[8];
        const bool key = r[2] == CommandLabel(Command::Key);
        const double shownMs = std::atof(r[10].c_str());
        const std::string shown = !key || !run ? "-" : shownMs < 0 ? "no" : Figure(shownMs);
        std::printf("%-40s %-18s %9s %9s %9s %9s %8s %8s  %s\n", r[1].c_str(), r[2].c_str(), returned.c_str(),
            work.c_str(), stretch.c_str(), raw.c_str(), progress.c_str(), shown.c_str(), r[9].c_str());
        // Compares the figure before it is rounded for display, so 50.4 is listed although it
        // prints as "50 ms".
        if (run && std::atof(r[6].c_str()) > KeyShownLimitMs)
            over.push_back(r[1] + ", " + r[2] + ": longest stretch " + stretch);
        if (key && run && (shownMs < 0 || shownMs > KeyShownLimitMs))
            over.push_back(r[1] + ", " + r[2] + ": shown " + shown);
    }
    std::printf("Over %.0f ms (a stretch without handling events, a key until it shows):", KeyShownLimitMs);
    if (over.empty())
        std::printf(" none\n");
    else
        std::printf("\n");
    for (const auto& line : over)
        std::printf("  %s\n", line.c_str());
    for (const auto& [name, values] : infos) {
        std::printf("%s:", name.c_str());
        for (const auto& [value, processes] : values)
            std::printf(" %s (%d of the processes)", value.c_str(), processes);
        std::printf("\n");
    }

    if (!tsvPath.empty()) {
        std::ofstream tsv(tsvPath);
        for (const auto& r : rows) {
            // Starts at 1 to leave out the "row" tag; the figures go out as the child printed
            // them, in ms and without units.
            for (std::size_t i = 1; i < r.size(); ++i)
                tsv << r[i] << (i + 1 < r.size() ? '\t' : '\n');
        }
        for (const auto& [name, values] : infos)
            for (const auto& [value, processes] : values)
                tsv << "#info\t" << name << '\t' << value << '\t' << processes << '\n';
        // Also reached when the file could not be opened; the table has been printed by then.
        if (!tsv)
            throw std::runtime_error("cannot write " + tsvPath);
    }
    return status;
}

} // namespace bytrow::lag
