#include "system/MemoryAdvice.h"

#include <windows.h>

namespace bytrow {

std::size_t PageSize()
{
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return info.dwPageSize;
}

// Large pages on Windows are only had from VirtualAlloc with a privilege
// ("Lock pages in memory") a user seldom has, never for memory already
// taken; and a range of fresh memory cannot be asked to be made at once.
// Nothing to ask: the pages are made as they are first written.
void AdviseLargePages(char*, std::size_t)
{
}

void AdviseSmallPages(char*, std::size_t)
{
}

bool MakePagesNow(char*, std::size_t)
{
    return false;
}

} // namespace bytrow
