/*
 * Passes a conversion's requests on to the memo, with the stored step for those that read or count
 * lines; size and version come straight from the model. The memo is held by reference and must
 * outlive this object.
 */
#include "memo/TMemoLines.h"

#include <utility>

#include "memo/TMemo.h"

namespace bytrow {

TMemoLines::TMemoLines(TMemo& memo, Step step) : memo_(memo), step_(std::move(step))
{
}

std::size_t TMemoLines::Count()
{
    return memo_.LineCount(step_);
}

std::string_view TMemoLines::Line(std::size_t j)
{
    return memo_.Line(j, step_);
}

void TMemoLines::ReadLines(std::size_t first, std::size_t count, LineList& lines)
{
    memo_.ReadLines(first, count, lines, step_);
}

std::size_t TMemoLines::MostBytes()
{
    return memo_.Model().Size();
}

std::optional<std::uint64_t> TMemoLines::Version()
{
    return memo_.Model().LinesVersion();
}

} // namespace bytrow
