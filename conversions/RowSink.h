#pragma once

#include <cstddef>

#include "conversions/LineBatch.h"

namespace bytrow {

// Where rows of literals go, a batch at a time, in order.
class RowSink {
public:
    virtual ~RowSink() = default;

    // Room for about `bytes` more bytes of rows with their line breaks, asked
    // once, before most of the rows come, so that the sink need not grow
    // again and again.
    virtual void MakeRoom(std::size_t bytes) = 0;

    // The next rows, each written where it goes and followed by its line
    // break there.
    virtual void Append(const LineBatch& rows) = 0;
};

} // namespace bytrow
