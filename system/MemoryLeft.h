#pragma once

#include <cstddef>

// The memory the program may still count on, one file of each per system
// (posix/MemoryLeft.cpp, windows/MemoryLeft.cpp): what the limit on one input
// and the undo history's budget are measured against.
namespace bytrow {

// The memory the system can still give this process, in bytes: the least of
// what the machine has available, the limits set on the process, and those
// of the container it runs in. Asked anew at every call.
std::size_t MemoryLeft();

} // namespace bytrow
