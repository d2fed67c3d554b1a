#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "conversions/Step.h"

namespace bytrow {

// The bytes of a memo's text, held once, in a gap buffer: the text before the
// gap, room for edits, the text after it. An edit moves the gap to its place
// and fills or widens it, so typing at one place and appending at the end
// cost only the bytes they change. Any byte 0x00 to 0xFF is text.
class TextBuffer {
public:
    // The text [pos, pos + length) as at most two contiguous pieces: what
    // stands before the gap and what stands after it (either may be empty).
    using Pieces = std::array<std::string_view, 2>;

    std::size_t Size() const { return store_.size() - (gapEnd_ - gapStart_); }
    char At(std::size_t pos) const { return pos < gapStart_ ? store_[pos] : store_[pos + gapEnd_ - gapStart_]; }

    Pieces Range(std::size_t pos, std::size_t length) const;
    Pieces All() const { return Range(0, Size()); }

    // [pos, pos + length) in one piece: a view into the buffer, or, where the
    // range spans the gap, a copy of it in `scratch`. Valid until the buffer
    // or `scratch` changes.
    std::string_view Read(std::size_t pos, std::size_t length, std::string& scratch) const;

    // The length of the line break that starts at `pos`: 2 for CR LF, 1 for
    // a lone CR or LF, 0 for any other byte and at the end.
    std::size_t LineBreakLength(std::size_t pos) const;

    // Where the character that ends at `pos` (> 0) starts: a CR LF counts
    // as one.
    std::size_t CharacterBefore(std::size_t pos) const;

    // The first CR or LF at or after `pos`, or Size() when none follows.
    // With `most`, only the next `most` bytes are searched: npos when they
    // hold none and the text goes on after them.
    std::size_t FindLineBreak(std::size_t pos, std::size_t most = npos) const;

    static constexpr std::size_t npos = std::string_view::npos;

    // A copy of [pos, pos + length).
    std::string Copy(std::size_t pos, std::size_t length) const;

    // Insert makes room when the gap is too small; after MakeRoom for an
    // edit, removing `removed` bytes at `pos` and inserting `inserted` there
    // needs no memory, and taking the edit back neither.
    void Insert(std::size_t pos, std::string_view bytes);
    void Remove(std::size_t pos, std::size_t length);
    void MakeRoom(std::size_t pos, std::size_t removed, std::size_t inserted);

    // Bytes written in place at the end: EndRoom gives room for `bytes`
    // bytes there (the gap moved to the end, grown when too small), the
    // caller writes them, and Appended keeps the first `bytes` of them as
    // text. Nothing changes the text in between; Appended needs no memory.
    char* EndRoom(std::size_t bytes);
    void Appended(std::size_t bytes) noexcept { gapStart_ += bytes; }

    // The memory the buffer holds.
    std::size_t HeldBytes() const { return store_.capacity(); }

    // Takes `text` as the whole text, without copying it; its spare capacity
    // becomes the room for edits.
    void Adopt(std::string text);

    // Room for `bytes` more bytes of text at the end, made in one piece of
    // memory. A big text is moved a piece at a time with `step` between the
    // pieces; when the step throws, the buffer stays as it was.
    void Reserve(std::size_t bytes, const Step& step = {});

private:
    void MoveGap(std::size_t pos);
    // Room for `bytes` more, the gap opening at `at`.
    void Grow(std::size_t bytes, std::size_t at, const Step& step);

    // Text [0, gapStart_) and [gapEnd_, store_.size()); the gap between.
    std::string store_;
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_ = 0;
};

} // namespace bytrow
