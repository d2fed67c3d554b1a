#include "conversions/LiteralRows.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "conversions/LineSource.h"
#include "conversions/LiteralRowBatch.h"
#include "conversions/RowSink.h"

namespace bytrow {

namespace {

// CR LF after each row.
constexpr std::size_t RowBreakBytes = 2;

// Lines made into rows at a time: 256 rows.
constexpr std::size_t BatchLines = LiteralRowBatch::ItemsPerRow * 256;

std::size_t RowCount(std::size_t lines)
{
    return (lines + LiteralRowBatch::ItemsPerRow - 1) / LiteralRowBatch::ItemsPerRow;
}

} // namespace

LineList BuildLiteralRows(const LineList& lines)
{
    LineList rows;
    // No row takes more than its lines and the item bytes of each.
    rows.reserve(RowCount(lines.size()), lines.Bytes() + LiteralRowBatch::ItemExtraBytes * lines.size());
    // A batch at a time, so that only a batch's views are held.
    LiteralRowBatch batch;
    for (std::size_t first = 0; first < lines.size(); first += BatchLines) {
        batch.Assign(lines, first, std::min(BatchLines, lines.size() - first));
        // Each row written where it stands in the list.
        for (std::size_t r = 0; r < batch.Count(); ++r)
            batch.Write(r, rows.Append(batch.Bytes(r)));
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
        : mostLineBytes + LiteralRowBatch::ItemExtraBytes * count + RowBreakBytes * RowCount(count);
    std::vector<std::string_view> views;
    LiteralRowBatch batch;
    for (std::size_t first = 0; first < count;) {
        const std::size_t size = std::min(BatchLines, count - first);
        lines.ReadViews(first, size, views);
        batch.Assign(views, 0, size);
        if (first == 0 && size < count) {
            // Room for all the rows at once, judged by the first batch.
            const std::size_t bytes = batch.AllBytes() + RowBreakBytes * batch.Count();
            rows.MakeRoom(std::min(mostBytes, bytes * count / size));
        }
        rows.Append(batch);
        first += size;
        if (afterBatch)
            afterBatch();
    }
}

} // namespace bytrow
