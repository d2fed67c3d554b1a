#include "conversions/LiteralRows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "conversions/LineText.h"

namespace bytrow {

namespace {

constexpr std::size_t ItemsPerRow = 16;

} // namespace

LineList BuildLiteralRows(const LineList& lines)
{
    LineList rows;
    rows.reserve((lines.size() + ItemsPerRow - 1) / ItemsPerRow);
    std::array<std::string_view, ItemsPerRow> items;
    // Sixteen lines make a full row; a last row of 1 to 15 items follows when
    // the count is not a multiple of sixteen. Every item holds at least "0x,",
    // so such a row is never blank.
    for (std::size_t first = 0; first < lines.size(); first += ItemsPerRow) {
        const std::size_t count = std::min(ItemsPerRow, lines.size() - first);
        std::size_t size = 0;
        for (std::size_t i = 0; i < count; ++i) {
            items[i] = Trimmed(lines[first + i]);
            size += items[i].size() + 3;
        }
        // Each row is made at its final size, in one allocation.
        std::string row(size, '\0');
        char* out = row.data();
        for (std::size_t i = 0; i < count; ++i) {
            *out++ = '0';
            *out++ = 'x';
            std::memcpy(out, items[i].data(), items[i].size());
            out += items[i].size();
            *out++ = ',';
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace bytrow
