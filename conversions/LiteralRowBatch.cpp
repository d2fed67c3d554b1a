#include "conversions/LiteralRowBatch.h"

#include <algorithm>

#include "conversions/CopyBytes.h"

namespace bytrow {

void LiteralRowBatch::Measure()
{
    rowBytes_.resize((items_.size() + ItemsPerRow - 1) / ItemsPerRow);
    allBytes_ = 0;
    for (std::size_t row = 0; row < rowBytes_.size(); ++row) {
        const std::size_t first = row * ItemsPerRow;
        const std::size_t end = std::min(first + ItemsPerRow, items_.size());
        // Every item holds at least "0x,": a row is never blank.
        std::size_t bytes = (end - first) * ItemExtraBytes;
        for (std::size_t i = first; i < end; ++i)
            bytes += items_[i].size();
        rowBytes_[row] = bytes;
        allBytes_ += bytes;
    }
}

char* LiteralRowBatch::Write(std::size_t row, char* out) const
{
    const std::size_t first = row * ItemsPerRow;
    const std::size_t end = std::min(first + ItemsPerRow, items_.size());
    for (std::size_t i = first; i < end; ++i) {
        if (items_[i].size() == 2) {
            // Most items: a value of two digits, written without a copy of
            // unknown length.
            out[0] = '0';
            out[1] = 'x';
            out[2] = items_[i][0];
            out[3] = items_[i][1];
            out[4] = ',';
            out += 5;
            continue;
        }
        *out++ = '0';
        *out++ = 'x';
        out = CopyBytes(out, items_[i].data(), items_[i].size());
        *out++ = ',';
    }
    return out;
}

} // namespace bytrow
