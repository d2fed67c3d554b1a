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

} // namespace bytrow
