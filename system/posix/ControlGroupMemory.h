#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bytrow {

// The memory the control groups this process runs in (a container's, a
// service's) still let it take, in bytes: for each group from the process's
// own up to the top of the hierarchy that the system shows, its limit less
// what it uses (cgroup v2: memory.max less memory.current; v1:
// memory.limit_in_bytes less memory.usage_in_bytes), the least of them.
// Nothing where no group sets a limit. `groups` lists the process's groups
// (/proc/self/cgroup), `mounts` where the hierarchies are mounted
// (/proc/self/mountinfo).
std::optional<std::uint64_t> ControlGroupMemoryLeft(const std::string& groups = "/proc/self/cgroup",
    const std::string& mounts = "/proc/self/mountinfo");

} // namespace bytrow
