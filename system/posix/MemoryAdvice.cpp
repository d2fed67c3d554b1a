#include "system/MemoryAdvice.h"

#include <sys/mman.h>
#include <unistd.h>

namespace bytrow {

namespace {

// Asks the system to make the pages of a room writable before they are
// written (Linux 5.14 and later; elsewhere the call fails and nothing is lost).
constexpr int PopulateWrite = 23;

} // namespace

std::size_t PageSize()
{
    return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

void AdviseLargePages(char* room, std::size_t size)
{
    ::madvise(room, size, MADV_HUGEPAGE);
}

void AdviseSmallPages(char* room, std::size_t size)
{
    ::madvise(room, size, MADV_NOHUGEPAGE);
}

bool MakePagesNow(char* room, std::size_t size)
{
    return ::madvise(room, size, PopulateWrite) == 0;
}

} // namespace bytrow
