#pragma once

#include <cstddef>
#include <string>

namespace bytrow {

// Makes room for `capacity` bytes in `bytes` (as reserve does), and asks the
// system to back a big room with large pages. On these machines the first
// write to fresh memory costs about 4 ms per MB in small pages and a seventh
// of that in large ones: for the tens of megabytes a big "a.txt" takes, that
// is most of the time a command spends.
void ReserveBig(std::string& bytes, std::size_t capacity);

} // namespace bytrow
