#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "conversions/LineBatch.h"
#include "conversions/LineText.h"

namespace bytrow {

// The rows of literals of a batch of lines, made where they are written:
// each line becomes the item "0x" + trimmed line + ",", sixteen items make a
// row, and a last row of 1 to 15 items follows when the count is not a
// multiple of sixteen. Nothing is validated and no spaces are added. Only
// views of the lines are kept: they must stay as they are while it is read.
class LiteralRowBatch final : public LineBatch {
public:
    static constexpr std::size_t ItemsPerRow = 16;
    // "0x" and "," around each line.
    static constexpr std::size_t ItemExtraBytes = 3;

    // The rows of lines [first, first + count) of `lines` (strings or views
    // of them), which replace those held before.
    template <class Lines>
    void Assign(const Lines& lines, std::size_t first, std::size_t count)
    {
        items_.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            items_[i] = Trimmed(lines[first + i]);
        Measure();
    }

    std::size_t Count() const override { return rowBytes_.size(); }
    std::size_t Bytes(std::size_t row) const override { return rowBytes_[row]; }
    char* Write(std::size_t row, char* out) const override;

    // The bytes of all the rows, their line breaks not counted.
    std::size_t AllBytes() const { return allBytes_; }

private:
    // Each row's bytes, of the trimmed lines.
    void Measure();

    // The trimmed lines, and each row's bytes.
    std::vector<std::string_view> items_;
    std::vector<std::size_t> rowBytes_;
    std::size_t allBytes_ = 0;
};

} // namespace bytrow
