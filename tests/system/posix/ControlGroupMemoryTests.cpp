// The memory the control groups of a process leave it, read from the files
// the system shows them in: each row lays out the mounts, the process's groups
// and the groups' files in a directory of its own.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "system/posix/ControlGroupMemory.h"
#include "tests/support/NamedRow.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/TestFiles.h"

namespace bytrow::test {

namespace {

namespace fs = std::filesystem;

// The control groups a process runs in, as the system shows them: where the
// hierarchies are mounted (mountinfo), the process's group in each, and the
// files of the groups, in a directory standing for the mount points.
struct ContainerRow : NamedRow {
    // "%DIR%" stands for that directory.
    std::string mounts;
    std::string groups;
    std::vector<std::pair<std::string, std::string>> files;
    std::optional<std::uint64_t> left;
};

using ContainerMemory = TempDirTestWithParam<ContainerRow>;

TEST_P(ContainerMemory, IsTheLeastAnyGroupLeaves)
{
    const ContainerRow& row = GetParam();
    std::string mounts = row.mounts;
    for (std::size_t at; (at = mounts.find("%DIR%")) != std::string::npos;)
        mounts.replace(at, 5, Dir().string());
    PutFile("mountinfo", mounts);
    PutFile("cgroup", row.groups);
    for (const auto& [path, bytes] : row.files) {
        fs::create_directories(fs::path(path).parent_path());
        PutFile(path, bytes);
    }
    EXPECT_EQ(ControlGroupMemoryLeft("cgroup", "mountinfo"), row.left);
}

constexpr const char* V2Mount = "30 23 0:26 / %DIR%/cg rw,nosuid - cgroup2 cgroup2 rw\n";
constexpr const char* V1Mount = "41 30 0:36 / %DIR%/mem rw - cgroup cgroup rw,memory\n";

INSTANTIATE_TEST_SUITE_P(Groups, ContainerMemory,
    ::testing::Values(ContainerRow{"Limit", V2Mount, "0::/box\n",
                          {{"cg/box/memory.max", "268435456\n"}, {"cg/box/memory.current", "67108864\n"}}, 201326592},
        ContainerRow{"NoLimit", V2Mount, "0::/box\n",
            {{"cg/box/memory.max", "max\n"}, {"cg/box/memory.current", "67108864\n"}}, std::nullopt},
        ContainerRow{"LimitOfAGroupAbove", V2Mount, "0::/outer/box\n",
            {{"cg/outer/memory.max", "100000000\n"}, {"cg/outer/memory.current", "1000\n"},
                {"cg/outer/box/memory.max", "max\n"}, {"cg/outer/box/memory.current", "10\n"}},
            99999000},
        ContainerRow{"AllUsed", V2Mount, "0::/box\n",
            {{"cg/box/memory.max", "1000\n"}, {"cg/box/memory.current", "4096\n"}}, 0},
        // A container that sees its own group mounted as the top.
        ContainerRow{"MountedBelowTheTop", "30 23 0:26 /docker/abc %DIR%/cg rw - cgroup2 cgroup2 rw\n",
            "0::/docker/abc\n", {{"cg/memory.max", "536870912\n"}, {"cg/memory.current", "0\n"}}, 536870912},
        ContainerRow{"VersionOne", V1Mount, "9:pids:/box\n4:memory:/box\n0::/\n",
            {{"mem/box/memory.limit_in_bytes", "268435456\n"}, {"mem/box/memory.usage_in_bytes", "67108864\n"},
                {"mem/memory.limit_in_bytes", "9223372036854771712\n"}, {"mem/memory.usage_in_bytes", "1\n"}},
            201326592},
        ContainerRow{"BothVersions", std::string(V2Mount) + V1Mount, "4:memory:/box\n0::/other\n",
            {{"mem/box/memory.limit_in_bytes", "300000000\n"}, {"mem/box/memory.usage_in_bytes", "0\n"},
                {"cg/other/memory.max", "200000000\n"}, {"cg/other/memory.current", "0\n"}},
            200000000},
        ContainerRow{"NoGroups", "", "", {}, std::nullopt}),
    RowName);

} // namespace

} // namespace bytrow::test
