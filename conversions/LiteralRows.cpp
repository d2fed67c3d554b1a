#include "LiteralRows.h"

namespace bytrow {

namespace {

constexpr std::size_t ItemsPerRow = 16;

} // namespace

LineList BuildLiteralRows(const LineList& lines)
{
    LineList rows;
    rows.reserve(lines.size() / ItemsPerRow + 1);
    std::string row;
    std::size_t count = 0;
    for (const auto& line : lines) {
        row += "0x";
        row += Trimmed(line);
        row += ',';
        if (++count % ItemsPerRow == 0) {
            rows.push_back(std::move(row));
            row.clear();
        }
    }
    // Every item holds at least "0x,", so a partial row is never blank.
    if (count % ItemsPerRow != 0)
        rows.push_back(std::move(row));
    return rows;
}

} // namespace bytrow
