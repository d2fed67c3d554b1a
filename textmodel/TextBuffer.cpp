#include "textmodel/TextBuffer.h"

#include <algorithm>
#include <cstring>

#include "conversions/BigBuffer.h"
#include "conversions/LineBreak.h"

namespace bytrow {

namespace {

// Room an edit leaves at least, so that typing does not grow the buffer at
// every key.
constexpr std::size_t LeastRoom = std::size_t{1} << 16;

// Bytes moved between two steps while the buffer grows.
constexpr std::size_t MovePiece = std::size_t{4} << 20;

} // namespace

TextBuffer::Pieces TextBuffer::Range(std::size_t pos, std::size_t length) const
{
    const std::size_t end = pos + length;
    const std::string_view store(store_);
    if (end <= gapStart_)
        return {store.substr(pos, length), {}};
    const std::size_t gap = gapEnd_ - gapStart_;
    if (pos >= gapStart_)
        return {store.substr(pos + gap, length), {}};
    return {store.substr(pos, gapStart_ - pos), store.substr(gapEnd_, end - gapStart_)};
}

std::string_view TextBuffer::Read(std::size_t pos, std::size_t length, std::string& scratch) const
{
    const Pieces pieces = Range(pos, length);
    if (pieces[1].empty())
        return pieces[0];
    scratch.assign(pieces[0]);
    scratch.append(pieces[1]);
    return scratch;
}

std::size_t TextBuffer::LineBreakLength(std::size_t pos) const
{
    const std::size_t size = Size();
    if (pos >= size)
        return 0;
    const char bytes[2] = {At(pos), pos + 1 < size ? At(pos + 1) : '\0'};
    return bytrow::LineBreakLength(std::string_view(bytes, pos + 1 < size ? 2 : 1), 0);
}

std::size_t TextBuffer::CharacterBefore(std::size_t pos) const
{
    return pos >= 2 && LineBreakLength(pos - 2) == 2 ? pos - 2 : pos - 1;
}

std::size_t TextBuffer::FindLineBreak(std::size_t pos, std::size_t most) const
{
    // Searched for a byte value at a time, the way the C library searches
    // fastest: first the nearest LF, then a CR before it.
    const auto find = [](std::string_view piece) {
        const std::size_t lf = piece.find('\n');
        const std::size_t cr = piece.substr(0, lf).find('\r');
        return cr != std::string_view::npos ? cr : lf;
    };
    const std::size_t length = std::min(most, Size() - pos);
    const Pieces pieces = Range(pos, length);
    if (const std::size_t at = find(pieces[0]); at != std::string_view::npos)
        return pos + at;
    if (const std::size_t at = find(pieces[1]); at != std::string_view::npos)
        return pos + pieces[0].size() + at;
    return pos + length == Size() ? Size() : npos;
}

std::string TextBuffer::Copy(std::size_t pos, std::size_t length) const
{
    const Pieces pieces = Range(pos, length);
    std::string copy;
    if (length > LeastRoom)
        ReserveBig(copy, length);
    copy.assign(pieces[0]);
    copy.append(pieces[1]);
    return copy;
}

void TextBuffer::MoveGap(std::size_t pos)
{
    if (pos == gapStart_)
        return;
    char* const bytes = store_.data();
    const std::size_t gap = gapEnd_ - gapStart_;
    if (pos < gapStart_) {
        // The text [pos, gapStart_) goes after the gap.
        std::memmove(bytes + pos + gap, bytes + pos, gapStart_ - pos);
    } else {
        // The text [gapEnd_, pos + gap) goes before it.
        std::memmove(bytes + gapStart_, bytes + gapEnd_, pos - gapStart_);
    }
    gapStart_ = pos;
    gapEnd_ = pos + gap;
}

void TextBuffer::Grow(std::size_t bytes, std::size_t at, const Step& step)
{
    const std::size_t size = Size();
    // Geometric growth, so that text coming in many pieces is moved a few
    // times in all, not once a piece.
    const std::size_t room = std::max({bytes, size / 2, LeastRoom});
    std::string store;
    ReserveBig(store, size + room, step);
    // Filled a piece at a time, the text before `at`, the gap, the text after
    // it: the first writes to fresh memory are most of the cost, and the step
    // runs between the pieces.
    const auto add = [&](std::string_view from, std::size_t zeros) {
        for (std::size_t done = 0; done < std::max(from.size(), zeros);) {
            const std::size_t piece = std::min(MovePiece, std::max(from.size(), zeros) - done);
            if (from.empty())
                store.append(piece, '\0');
            else
                store.append(from.substr(done, piece));
            done += piece;
            if (step && store.size() < size + room)
                step();
        }
    };
    const Pieces before = Range(0, at);
    add(before[0], 0);
    add(before[1], 0);
    add({}, room);
    const Pieces after = Range(at, size - at);
    add(after[0], 0);
    add(after[1], 0);
    store_.swap(store);
    gapStart_ = at;
    gapEnd_ = at + room;
}

void TextBuffer::Insert(std::size_t pos, std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (gapEnd_ - gapStart_ < bytes.size())
        Grow(bytes.size(), pos, {});
    MoveGap(pos);
    std::memcpy(store_.data() + gapStart_, bytes.data(), bytes.size());
    gapStart_ += bytes.size();
}

char* TextBuffer::EndRoom(std::size_t bytes)
{
    MakeRoom(Size(), 0, bytes);
    MoveGap(Size());
    return store_.data() + gapStart_;
}

void TextBuffer::MakeRoom(std::size_t pos, std::size_t removed, std::size_t inserted)
{
    // The gap swallows the bytes removed first.
    if (gapEnd_ - gapStart_ + removed < inserted)
        Grow(inserted, pos, {});
}

void TextBuffer::Remove(std::size_t pos, std::size_t length)
{
    if (length == 0)
        return;
    // The gap swallows the bytes: before it when it stands after them.
    if (pos + length == gapStart_) {
        gapStart_ = pos;
        return;
    }
    MoveGap(pos);
    gapEnd_ += length;
}

void TextBuffer::Adopt(std::string text)
{
    const std::size_t size = text.size();
    // The spare capacity is the room: filling it writes only those bytes.
    text.resize(text.capacity());
    store_ = std::move(text);
    gapStart_ = size;
    gapEnd_ = store_.size();
}

void TextBuffer::Reserve(std::size_t bytes, const Step& step)
{
    // At the end, where the text will come.
    if (gapEnd_ - gapStart_ < bytes)
        Grow(bytes, Size(), step);
    else
        MoveGap(Size());
}

} // namespace bytrow
