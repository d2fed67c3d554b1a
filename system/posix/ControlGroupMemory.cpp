#include "system/posix/ControlGroupMemory.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace bytrow {

namespace {

// A hierarchy of control groups as this process sees it.
struct Hierarchy {
    // cgroup v2, or v1's memory hierarchy.
    bool unified = false;
    // The group of the hierarchy at its mount point, and the mount point.
    std::string root;
    std::string mountPoint;
};

// mountinfo writes a blank, a tab, a newline and a backslash in a path as
// octal escapes ("\040").
std::string Unescaped(const std::string& path)
{
    std::string plain;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' && i + 3 < path.size() && path[i + 1] >= '0' && path[i + 1] <= '3') {
            plain += static_cast<char>((path[i + 1] - '0') * 64 + (path[i + 2] - '0') * 8 + (path[i + 3] - '0'));
            i += 3;
        } else {
            plain += path[i];
        }
    }
    return plain;
}

bool HasWord(const std::string& list, const std::string& word)
{
    std::istringstream words(list);
    std::string one;
    while (std::getline(words, one, ','))
        if (one == word)
            return true;
    return false;
}

// The control group hierarchies that can limit memory, from the mount table.
std::vector<Hierarchy> MemoryHierarchies(const std::string& mounts)
{
    std::vector<Hierarchy> found;
    std::ifstream table(mounts);
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point, options, field;
        fields >> id >> parent >> device >> root >> point >> options;
        // Optional fields up to a lone "-", then the type, source and the
        // file system's own options.
        while (fields >> field && field != "-") {}
        std::string type, source, superOptions;
        fields >> type >> source >> superOptions;
        if (type == "cgroup2")
            found.push_back({true, Unescaped(root), Unescaped(point)});
        else if (type == "cgroup" && HasWord(superOptions, "memory"))
            found.push_back({false, Unescaped(root), Unescaped(point)});
    }
    return found;
}

// The process's group in the hierarchy: v2's line "0::/path", or the v1 line
// whose controllers include memory.
std::optional<std::string> GroupIn(const Hierarchy& hierarchy, const std::string& groups)
{
    std::ifstream list(groups);
    std::string line;
    while (std::getline(list, line)) {
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (hierarchy.unified ? line.compare(0, first, "0") == 0 && controllers.empty()
                              : HasWord(controllers, "memory"))
            return path;
    }
    return std::nullopt;
}

// A number of bytes from a file of the hierarchy; nothing for "max" or a
// file that is not there.
std::optional<std::uint64_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path);
    std::uint64_t bytes = 0;
    if (!(file >> bytes))
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<std::uint64_t> ControlGroupMemoryLeft(const std::string& groups, const std::string& mounts)
{
    std::optional<std::uint64_t> least;
    for (const Hierarchy& hierarchy : MemoryHierarchies(mounts)) {
        const std::optional<std::string> group = GroupIn(hierarchy, groups);
        if (!group)
            continue;
        // The group's path below the group mounted at the mount point.
        std::string below = *group;
        if (hierarchy.root != "/") {
            if (below.compare(0, hierarchy.root.size(), hierarchy.root) != 0)
                continue;
            below = below.substr(hierarchy.root.size());
        }
        const char* const limitName = hierarchy.unified ? "/memory.max" : "/memory.limit_in_bytes";
        const char* const usageName = hierarchy.unified ? "/memory.current" : "/memory.usage_in_bytes";
        // From the process's own group up to the mount point: a limit set
        // higher up holds for every group below it.
        while (true) {
            while (!below.empty() && below.back() == '/')
                below.pop_back();
            const std::string directory = hierarchy.mountPoint + below;
            const std::optional<std::uint64_t> limit = ReadBytes(directory + limitName);
            const std::optional<std::uint64_t> usage = ReadBytes(directory + usageName);
            if (limit && usage) {
                const std::uint64_t left = *limit > *usage ? *limit - *usage : 0;
                least = least ? std::min(*least, left) : left;
            }
            if (below.empty())
                break;
            const std::size_t slash = below.rfind('/');
            below.erase(slash == std::string::npos ? 0 : slash);
        }
    }
    return least;
}

} // namespace bytrow
