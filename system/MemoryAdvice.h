#pragma once

#include <cstddef>

// What a program may ask of the system about the pages of its memory, one
// file of each per system (posix/MemoryAdvice.cpp, windows/MemoryAdvice.cpp).
// Advice only: where the system cannot follow it, nothing changes.
namespace bytrow {

// The size of a page of memory, in bytes.
std::size_t PageSize();

// Asks for large pages behind the whole pages of [room, room + size).
void AdviseLargePages(char* room, std::size_t size);

// Asks for small pages only behind the whole pages of [room, room + size),
// where the system would otherwise give large ones.
void AdviseSmallPages(char* room, std::size_t size);

// Asks for the pages of [room, room + size) to be made writable now, in one
// call, rather than one fault at a time when they are first written. Whether
// the system could: where it cannot, the pages are made as they are first
// written.
bool MakePagesNow(char* room, std::size_t size);

} // namespace bytrow
