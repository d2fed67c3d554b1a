#include "TMemoLines.h"

#include "TMemo.h"

std::size_t TMemoLines::Count()
{
    return memo_.LineCount();
}

std::string_view TMemoLines::Line(std::size_t j)
{
    return memo_.Line(j);
}
