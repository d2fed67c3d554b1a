#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "conversions/CopyBytes.h"

namespace bytrow {

// An ordered list of 8-bit strings; any byte 0x00 to 0xFF may stand in one.
// The items stand one after another in one block of bytes, each known by
// where it ends: millions of short lines cost two growing blocks, not a
// string of their own each. An item reads as a view, good until the list
// next changes.
class LineList {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const LineList* list, std::size_t i) : list_(list), i_(i) {}

        const std::string_view operator*() const { return (*list_)[i_]; }
        const std::string_view operator[](difference_type n) const { return (*list_)[Moved(n)]; }
        const_iterator& operator++() { return *this += 1; }
        const_iterator operator++(int)
        {
            const const_iterator was = *this;
            ++*this;
            return was;
        }
        const_iterator& operator--() { return *this -= 1; }
        const_iterator operator--(int)
        {
            const const_iterator was = *this;
            --*this;
            return was;
        }
        const_iterator& operator+=(difference_type n)
        {
            i_ = Moved(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator at, difference_type n) { return at += n; }
        friend const_iterator operator+(difference_type n, const_iterator at) { return at += n; }
        friend const_iterator operator-(const_iterator at, difference_type n) { return at -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

    private:
        std::size_t Moved(difference_type n) const
        {
            return static_cast<std::size_t>(static_cast<difference_type>(i_) + n);
        }

        const LineList* list_ = nullptr;
        std::size_t i_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    LineList() = default;
    LineList(std::size_t count, std::string_view item);
    LineList(std::initializer_list<std::string_view> items);
    template <std::input_iterator It>
    LineList(It first, It last)
    {
        assign(first, last);
    }
    LineList(const LineList& other);
    LineList(LineList&& other) noexcept;
    LineList& operator=(const LineList& other);
    LineList& operator=(LineList&& other) noexcept;
    ~LineList() = default;

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // Bytes of all the items together.
    std::size_t Bytes() const { return used_; }

    // Const, so that assigning to the view is an error, not a change lost.
    const std::string_view operator[](std::size_t i) const
    {
        const std::size_t start = i == 0 ? 0 : ends_[i - 1];
        return {bytes_.get() + start, ends_[i] - start};
    }
    const std::string_view front() const { return (*this)[0]; }
    const std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The first `count` items, and then copies of `item` up to `count`.
    void resize(std::size_t count, std::string_view item = {});
    // Room for `items` items of `bytes` bytes in all without growing.
    void reserve(std::size_t items, std::size_t bytes = 0);
    void clear();

    void push_back(std::string_view item)
    {
        if (capacity_ - used_ < item.size()) {
            PushBackGrown(item);
            return;
        }
        CopyBytes(bytes_.get() + used_, item.data(), item.size());
        used_ += item.size();
        ends_.push_back(used_);
    }
    // An item made of `args` as a string_view or a string is made of them.
    template <class... Args>
    void emplace_back(Args&&... args)
    {
        if constexpr (std::is_constructible_v<std::string_view, Args&&...>)
            push_back(std::string_view(std::forward<Args>(args)...));
        else
            push_back(std::string(std::forward<Args>(args)...));
    }
    // A new last item of `size` bytes, for the caller to write at the place
    // returned, before the list next changes.
    char* Append(std::size_t size)
    {
        if (capacity_ - used_ < size)
            Grow(size);
        char* const out = bytes_.get() + used_;
        used_ += size;
        ends_.push_back(used_);
        return out;
    }

    template <std::input_iterator It>
    void assign(It first, It last)
    {
        clear();
        for (; first != last; ++first)
            push_back(std::string_view(*first));
    }

    friend bool operator==(const LineList& a, const LineList& b);

private:
    // Room for `more` bytes past the used ones; gives back the block held
    // before, which an item being added may still stand in.
    std::unique_ptr<char[]> Grow(std::size_t more);
    void PushBackGrown(std::string_view item);

    std::unique_ptr<char[]> bytes_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    // Where each item ends in bytes_; the next starts there.
    std::vector<std::size_t> ends_;
};

} // namespace bytrow
