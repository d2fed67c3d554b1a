#pragma once

#include <string>

namespace bytrow::test {

// File systems of a given size mounted at the directory `dir` (made here),
// seen by this process alone and gone with it: for a child process (see
// InChild). Each throws std::runtime_error "no small file system" where the
// machine does not let it (not root, no loop devices, no mkfs.ext2).

// tmpfs, which can reserve room without writing (fallocate).
void MountSmallTmpfs(const std::string& dir, const std::string& size = "1m");

// ext2, which cannot: a file is given blocks only as it is written. The
// disk's image is the file "<dir>.img".
void MountSmallExt2(const std::string& dir, unsigned kilobytes = 2048);

} // namespace bytrow::test
