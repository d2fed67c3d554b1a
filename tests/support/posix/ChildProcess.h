#pragma once

#include <functional>
#include <string>

#include <sys/resource.h>
#include <sys/types.h>

namespace bytrow::test {

// Runs `run` in a child process, with `prepare` run in the child first, and
// tells how it ended: "done", or the failure class and its message
// ("EWriteError: Stream write error", "other: <what>" for any other
// std::exception). What `report`, run in the child after `run` however that
// ended, gives is added to the end: a child can look at files the parent
// cannot see (a file system mounted for the child alone).
std::string InChild(const std::function<void()>& prepare, const std::function<void()>& run,
    const std::function<std::string()>& report = {});

// Files may grow to `bytes` at most, and going past it fails the write with
// EFBIG instead of ending the process: a disk that fills up, for one process.
void LimitFileSize(rlim_t bytes);

// The unprivileged user and group the tests save as, and another user and
// group that own files in the tests: none of them is the saver.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;
constexpr uid_t OtherUser = 65533;
constexpr gid_t OtherGroup = 65533;

// Whether the tests run as root, who may give files to other users and then
// become one of them.
bool RunAsRoot();

// In a child run as root: becomes `user` and `group` with no supplementary
// groups, as a program an ordinary user starts. Not run as root, the process
// is such a program already and stays as it is. Throws std::runtime_error
// when the system refuses.
void BecomeUnprivileged(uid_t user = Nobody, gid_t group = NoGroup);

} // namespace bytrow::test
