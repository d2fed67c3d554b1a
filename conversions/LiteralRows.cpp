#include "conversions/LiteralRows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "conversions/LineSource.h"
#include "conversions/LineText.h"
#include "conversions/RowSink.h"

namespace bytrow {

namespace {

constexpr std::size_t ItemsPerRow = 16;

// "0x" and "," around each line, CR LF after each row.
constexpr std::size_t ItemExtraBytes = 3;
constexpr std::size_t RowBreakBytes = 2;

// Lines made into rows at a time: 256 rows.
constexpr std::size_t BatchLines = ItemsPerRow * 256;

std::size_t RowCount(std::size_t lines)
{
    return (lines + ItemsPerRow - 1) / ItemsPerRow;
}

} // namespace

LineList BuildLiteralRows(const LineList& lines)
{
    LineList rows;
    rows.reserve(RowCount(lines.size()));
    std::array<std::string_view, ItemsPerRow> items;
    // Sixteen lines make a full row; a last row of 1 to 15 items follows when
    // the count is not a multiple of sixteen. Every item holds at least "0x,",
    // so such a row is never blank.
    for (std::size_t first = 0; first < lines.size(); first += ItemsPerRow) {
        const std::size_t count = std::min(ItemsPerRow, lines.size() - first);
        std::size_t size = 0;
        for (std::size_t i = 0; i < count; ++i) {
            items[i] = Trimmed(lines[first + i]);
            size += items[i].size() + ItemExtraBytes;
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

void AppendLiteralRows(LineSource& lines, RowSink& rows, const Step& afterBatch)
{
    const std::size_t count = lines.Count();
    // No row takes more than its lines, the item bytes of each line and a
    // line break: the lines' bytes bound what all the rows can take.
    const std::size_t mostLineBytes = lines.MostBytes();
    const std::size_t mostBytes = mostLineBytes == SIZE_MAX
        ? SIZE_MAX
        : mostLineBytes + ItemExtraBytes * count + RowBreakBytes * RowCount(count);
    LineList batch;
    for (std::size_t first = 0; first < count;) {
        const std::size_t size = std::min(BatchLines, count - first);
        lines.ReadLines(first, size, batch);
        const LineList made = BuildLiteralRows(batch);
        if (first == 0 && size < count) {
            // Room for all the rows at once, judged by the first batch.
            std::size_t bytes = 0;
            for (const auto& row : made)
                bytes += row.size() + RowBreakBytes;
            rows.MakeRoom(std::min(mostBytes, bytes * count / size));
        }
        rows.Append(made);
        first += size;
        if (afterBatch)
            afterBatch();
    }
}

} // namespace bytrow
