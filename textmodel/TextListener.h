#pragma once

#include <cstddef>

#include "textmodel/TextBuffer.h"

namespace bytrow {

// One change of a text: `removed` bytes at `pos` gave way to `inserted`
// bytes. The bytes removed are handed over as pieces that are good only
// while the listener is called.
struct TextChange {
    std::size_t pos = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
    TextBuffer::Pieces removedBytes;
    // The whole text was replaced.
    bool whole = false;
};

// Hears every change of a text model once the model has followed it (its
// lines and rows are current), in the order they were made. A listener
// makes no edit of its own while it is called. Should it throw (out of
// memory), the others still hear of the change, and the edit that made it
// lets the exception out once it is done: the model has changed whatever a
// listener does.
class TextListener {
public:
    virtual ~TextListener() = default;
    virtual void TextChanged(const TextChange& change) = 0;
};

} // namespace bytrow
