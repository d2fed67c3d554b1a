/*
 * Keeps the byte block and the table of item ends in step while a list is built, copied, moved,
 * cut and compared. When bytes run short, the list gets its new block from Grow, which hands the
 * old one back to its caller. Two rules hold throughout: used_ equals the last end, or 0 for an
 * empty list, and never exceeds capacity_.
 */
#include "conversions/LineList.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace bytrow {

LineList::LineList(std::size_t count, std::string_view item)
{
    reserve(count, count * item.size());
    for (std::size_t i = 0; i < count; ++i)
        push_back(item);
}

LineList::LineList(std::initializer_list<std::string_view> items)
{
    std::size_t bytes = 0;
    for (const std::string_view item : items)
        bytes += item.size();
    // Summed first, so that one allocation serves all items; the clear in assign keeps this room.
    reserve(items.size(), bytes);
    assign(items.begin(), items.end());
}

LineList::LineList(const LineList& other)
    : bytes_(other.used_ == 0 ? nullptr : new char[other.used_])
    , used_(other.used_)
    , capacity_(other.used_)
    , ends_(other.ends_)
{
    if (used_ != 0)
        std::memcpy(bytes_.get(), other.bytes_.get(), used_);
}

LineList::LineList(LineList&& other) noexcept
    : bytes_(std::move(other.bytes_))
    , used_(std::exchange(other.used_, 0))
    , capacity_(std::exchange(other.capacity_, 0))
    , ends_(std::move(other.ends_))
{
    other.ends_.clear();
}

LineList& LineList::operator=(const LineList& other)
{
    // The copy is complete before anything here changes, so a failed allocation leaves this list
    // as it was.
    if (this != &other)
        *this = LineList(other);
    return *this;
}

LineList& LineList::operator=(LineList&& other) noexcept
{
    bytes_ = std::move(other.bytes_);
    used_ = std::exchange(other.used_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    ends_ = std::move(other.ends_);
    other.ends_.clear();
    return *this;
}

// `items` counts the whole list, `bytes` only those to come after used_.
void LineList::reserve(std::size_t items, std::size_t bytes)
{
    ends_.reserve(items);
    if (bytes > capacity_ - used_)
        (void)Grow(bytes);
}

void LineList::resize(std::size_t count, std::string_view item)
{
    if (count <= size()) {
        ends_.resize(count);
        // With ends 2, 3, 6, a cut to two items sets used_ to 3; the block keeps its capacity.
        used_ = count == 0 ? 0 : ends_.back();
        return;
    }
    reserve(count, (count - size()) * item.size());
    while (size() < count)
        push_back(item);
}

void LineList::clear()
{
    used_ = 0;
    ends_.clear();
}

void LineList::PushBackGrown(std::string_view item)
{
    // `item` may be a view into the old block, so that block must outlive the copy.
    const std::unique_ptr<char[]> held = Grow(item.size());
    std::memcpy(bytes_.get() + used_, item.data(), item.size());
    used_ += item.size();
    ends_.push_back(used_);
}

std::unique_ptr<char[]> LineList::Grow(std::size_t more)
{
    // As a vector grows: at least double, so that appending stays linear.
    const std::size_t capacity = std::max(used_ + more, std::max<std::size_t>(capacity_ * 2, 64));
    std::unique_ptr<char[]> bytes(new char[capacity]);
    if (used_ != 0)
        std::memcpy(bytes.get(), bytes_.get(), used_);
    capacity_ = capacity;
    return std::exchange(bytes_, std::move(bytes));
}

bool operator==(const LineList& a, const LineList& b)
{
    // Equal ends mean equal used_, so the byte comparison stays inside both blocks. They also tell
    // "ab", "c" (2, 3) from "a", "bc" (1, 3).
    return a.ends_ == b.ends_ && std::equal(a.bytes_.get(), a.bytes_.get() + a.used_, b.bytes_.get());
}

} // namespace bytrow
