#pragma once

#include <string>

namespace bytrow::test {

// A device that is always full, as /dev/full is, but of this test program's
// own where it may make one (as root, on a file system that allows devices):
// a save holds its target locked while it writes, so test programs running
// side by side would otherwise meet at /dev/full's lock and be refused. The
// system's /dev/full elsewhere. Removed when the program ends.
std::string FullDevice();

} // namespace bytrow::test
