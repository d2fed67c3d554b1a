#pragma once

#include <cstddef>
#include <string>

#include "conversions/Step.h"

namespace bytrow {

// Makes room for `capacity` bytes in `bytes` (as reserve does), asks the
// system to back a big room with the page size that fresh memory comes
// quicker in at the moment, and to make the pages of a room of up to some
// tens of megabytes at once. The first write to fresh memory costs a fault
// for each page: on some machines about 4 ms per MB in small pages and a
// seventh of that in large ones; on others 0.3 ms per MB in small pages, and
// in large ones a tenth of that right after other memory was given back but
// six times as much once memory has stayed free for a few seconds (the host
// of the virtual machine takes free large blocks back). For the megabytes a
// big "a.txt" takes, that is most of the time a command spends, so the
// first large pages of a big room are made in both sizes, timed, and the
// rest takes the quicker. The pages are made a few megabytes at a time with
// `step` between: the system may take far longer to give fresh memory than
// it usually does.
void ReserveBig(std::string& bytes, std::size_t capacity, const Step& step = {});

} // namespace bytrow
