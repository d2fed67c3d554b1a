/*
 * Answers straight from the list it refers to; an index past the end reads as empty.
 */
#include "VectorLineSource.h"

namespace bytrow {

std::size_t VectorLineSource::Count()
{
    return lines_.size();
}

std::string_view VectorLineSource::Line(std::size_t j)
{
    return j < lines_.size() ? std::string_view(lines_[j]) : std::string_view();
}

} // namespace bytrow
