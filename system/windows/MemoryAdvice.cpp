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
// taken: nothing to ask.
void AdviseLargePages(char*, std::size_t)
{
}

void AdviseSmallPages(char*, std::size_t)
{
}

// Locking pages in memory makes each of them there and then, all in one call,
// and unlocking them at once leaves them made, as any other page. Windows
// locks no more than the process's least working set (a few hundred
// kilobytes unless raised), so a room of megabytes usually fails there and
// its pages are made as they are first written; wine locks them as Linux's
// mlock does, up to the user's limit of locked memory.
bool MakePagesNow(char* room, std::size_t size)
{
    if (size == 0)
        return true;
    if (::VirtualLock(room, size) == 0)
        return false;
    ::VirtualUnlock(room, size);
    return true;
}

} // namespace bytrow
