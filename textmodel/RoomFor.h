#pragma once

#include <algorithm>
#include <cstddef>

namespace bytrow {

// Room in `items` (a vector) for `count` of them, made twice as big as it
// was when it has to grow, as push_back makes it: room made ahead of each
// change, one more at a time, then costs no more than pushing does (a
// vector's own reserve makes exactly the room asked for, and moves every
// item each time).
template <class Items>
void RoomFor(Items& items, std::size_t count)
{
    if (items.capacity() < count)
        items.reserve(std::max(count, 2 * items.capacity()));
}

} // namespace bytrow
