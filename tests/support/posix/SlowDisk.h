#pragma once

#include <atomic>

namespace bytrow::test {

// Where the test program runs with the slow-disk shim loaded
// (SlowDirectoryFlush.cpp, as CTest runs the tests named "SlowDisk*"): how
// many flushes of a directory are waiting right now. Nothing without it.
std::atomic<int>* DirectoryFlushesUnderWay();

} // namespace bytrow::test
