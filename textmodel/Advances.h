#pragma once

#include <array>
#include <cstdint>

namespace bytrow {

// How far each byte value moves the pen when a memo draws it, in 64ths of a
// pixel, as the memo hands them in for its font. A tab moves to the next tab
// stop, counted from the start of its row; every other byte by its own width.
// Positions add up in whole 64ths, so a place is exact however long the line.
class Advances {
public:
    // 64ths of a pixel in a pixel.
    static constexpr std::int64_t Unit = 64;

    Advances();
    explicit Advances(const std::array<std::int32_t, 256>& widths);

    // Where the pen stands after `byte`, drawn at `x` (from the row's start).
    std::int64_t Next(std::int64_t x, unsigned char byte) const
    {
        if (byte != '\t')
            return x + widths_[byte];
        const std::int64_t stop = widths_['\t'];
        return (x / stop + 1) * stop;
    }

    // The width of a byte drawn at `x`.
    std::int64_t Width(std::int64_t x, unsigned char byte) const { return Next(x, byte) - x; }

    // How far apart the tab stops are.
    std::int64_t TabStop() const { return widths_['\t']; }

    // The most and the least any byte can move the pen (a tab at least one
    // 64th).
    std::int64_t Widest() const { return widest_; }
    std::int64_t Narrowest() const { return narrowest_; }

    bool operator==(const Advances&) const = default;

private:
    std::array<std::int32_t, 256> widths_{};
    std::int64_t widest_ = 0;
    std::int64_t narrowest_ = 1;
};

} // namespace bytrow
