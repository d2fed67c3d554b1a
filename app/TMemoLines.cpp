#include "app/TMemoLines.h"

#include "app/TMemo.h"

namespace bytrow {

std::size_t TMemoLines::Count()
{
    return memo_.LineCount();
}

std::string_view TMemoLines::Line(std::size_t j)
{
    return memo_.Line(j);
}

void TMemoLines::ReadLines(std::size_t first, std::size_t count, LineList& lines)
{
    memo_.ReadLines(first, count, lines);
}

std::size_t TMemoLines::MostBytes()
{
    return memo_.TextView().size();
}

} // namespace bytrow
