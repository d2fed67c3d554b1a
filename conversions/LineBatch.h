#pragma once

#include <cstddef>

#include "conversions/LineList.h"

namespace bytrow {

// Lines handed over a batch at a time, each written straight where it goes:
// nothing is made of a line before it is written there. Its line break is
// the receiver's; a line that holds a CR or an LF itself makes the receiver
// read the batch for them (see TextModel::AppendLines).
class LineBatch {
public:
    virtual ~LineBatch() = default;

    virtual std::size_t Count() const = 0;
    // Line i's bytes.
    virtual std::size_t Bytes(std::size_t i) const = 0;
    // Writes line i's Bytes(i) bytes at `out`; returns the place after them.
    virtual char* Write(std::size_t i, char* out) const = 0;
};

// The lines of a batch, each a string of its own: for a receiver that keeps
// them as they came.
inline LineList Strings(const LineBatch& lines)
{
    LineList strings;
    strings.reserve(lines.Count());
    for (std::size_t i = 0; i < lines.Count(); ++i)
        lines.Write(i, strings.Append(lines.Bytes(i)));
    return strings;
}

} // namespace bytrow
