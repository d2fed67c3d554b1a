#pragma once

#include <cstddef>

#include "textmodel/TextListener.h"

namespace bytrow {

// Where a place of the text stands after `change`: a place after the change
// moves with the text; a place inside what was removed goes to where it was;
// bytes put in right at a place go after it; a whole text replaced puts
// every place at the start.
inline std::size_t PlaceAfterChange(const TextChange& change, std::size_t pos)
{
    if (change.whole)
        return 0;
    if (pos > change.pos && pos >= change.pos + change.removed)
        return pos - change.removed + change.inserted;
    if (pos > change.pos)
        return change.pos;
    return pos;
}

} // namespace bytrow
