#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "conversions/LineList.h"

// The data every benchmark runs on. It is the same on every run and in every
// program that asks for it, so the outside tools can be timed on exactly the
// bytes the conversions see.
namespace bytrow::bench {

// `count` random byte values from a fixed seed.
std::string RandomValues(std::size_t count);

// An "a.txt" for the values: each value as two upper-case hexadecimal digits
// and a space, sixteen values to a line, every line ended by CR LF.
std::string SourceText(std::string_view values);

// One line per value, two upper-case hexadecimal digits each.
LineList ValueLines(std::string_view values);

// The shape of `xxd -p`: the values as lower-case hexadecimal digits without
// spaces, 60 digits (30 values) to a line, every line ended by LF.
std::string PlainHexText(std::string_view values);

// `count` random bytes from a fixed seed of their own, none of them NUL.
std::string RandomBytesWithoutNul(std::size_t count);

// One line of `size` bytes and no line break: the upper-case hexadecimal
// digits 0 to F over and over, so no space anywhere.
std::string OneLongLine(std::size_t size);

} // namespace bytrow::bench
