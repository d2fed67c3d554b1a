#pragma once

#include <cstddef>
#include <string>

#include "conversions/Step.h"

namespace bytrow {

// Makes room for `capacity` bytes in `bytes` (as reserve does), and asks the
// system to back a big room with large pages, and to make the pages of a
// room of up to some tens of megabytes at once. On these machines the first
// write to fresh memory costs about 4 ms per MB in small pages, a fault for
// each, and a seventh of that in large ones: for the megabytes a big "a.txt"
// takes, that is most of the time a command spends. The pages are made a few
// megabytes at a time with `step` between: the system may take far longer
// to give fresh memory than it usually does.
void ReserveBig(std::string& bytes, std::size_t capacity, const Step& step = {});

} // namespace bytrow
