#pragma once

#include <cerrno>

namespace bytrow {

// Makes the system call `call` makes again for as long as a signal
// interrupts it; 0, or the error of the first failure that is no
// interruption.
template <class Call>
int Uninterrupted(Call call)
{
    while (call() != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace bytrow
