#pragma once

#include <cstddef>
#include <string_view>

// The search of a run of bytes for one byte value, one file of each per
// system (posix/ByteSearch.cpp, windows/ByteSearch.cpp): the C library's
// memchr where it is quick, a search of the program's own where it goes a
// byte at a time.
namespace bytrow {

// Where `byte` first stands in `bytes`, or std::string_view::npos.
std::size_t FindByte(std::string_view bytes, char byte);

} // namespace bytrow
