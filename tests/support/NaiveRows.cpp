#include "tests/support/NaiveRows.h"

#include <algorithm>
#include <cstdlib>

namespace bytrow::test {

namespace {

bool Blank(char c)
{
    return c == ' ' || c == '\t';
}

void LineRows(std::string_view text, std::size_t start, std::size_t end, const Advances& advances,
    std::int64_t wrapWidth, std::vector<RowRange>& rows)
{
    std::size_t rowStart = start;
    while (wrapWidth > 0) {
        // The bytes that fit: up to the first whose right edge reaches the
        // width.
        std::int64_t x = 0;
        std::size_t fit = rowStart;
        while (fit < end) {
            const std::int64_t next = advances.Next(x, static_cast<unsigned char>(text[fit]));
            if (next >= wrapWidth)
                break;
            x = next;
            ++fit;
        }
        if (fit >= end)
            break;
        // The row ends after its last blank that fits and that a non-blank
        // follows (the first byte that does not fit may be that non-blank);
        // with none, before the byte that does not fit, or after it when it
        // alone is too wide.
        std::size_t rowEnd = fit > rowStart ? fit : fit + 1;
        for (std::size_t q = fit; q > rowStart; --q) {
            if (Blank(text[q - 1]) && !Blank(text[q])) {
                rowEnd = q;
                break;
            }
        }
        if (rowEnd >= end)
            break;
        rows.emplace_back(rowStart, rowEnd);
        rowStart = rowEnd;
    }
    rows.emplace_back(rowStart, end);
}

} // namespace

std::vector<RowRange> NaiveRows(std::string_view text, const Advances& advances, std::int64_t wrapWidth)
{
    std::vector<RowRange> rows;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        LineRows(text, start, end, advances, wrapWidth, rows);
        if (end == text.size())
            break;
        // CR LF is one line break, a lone CR and a lone LF one each.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return rows;
}

std::vector<std::int64_t> NaivePlaces(std::string_view text, std::size_t start, std::size_t end,
    const Advances& advances)
{
    std::vector<std::int64_t> xs{0};
    for (std::size_t p = start; p < end; ++p)
        xs.push_back(advances.Next(xs.back(), static_cast<unsigned char>(text[p])));
    return xs;
}

std::size_t NaiveNearest(const std::vector<std::int64_t>& xs, std::int64_t x)
{
    // The places stand further along one after the other: the nearest is
    // the first at or past x, or the one before it.
    const auto at = std::lower_bound(xs.begin(), xs.end(), x);
    const auto after = static_cast<std::size_t>(at - xs.begin());
    if (after == xs.size())
        return xs.size() - 1;
    if (after == 0 || std::llabs(xs[after] - x) <= std::llabs(xs[after - 1] - x))
        return after;
    return after - 1;
}

} // namespace bytrow::test
