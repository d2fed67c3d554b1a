/*
 * Finds the shim's counter by name at run time, so the program links without it.
 */
#include "tests/support/posix/SlowDisk.h"

#include <dlfcn.h>

namespace bytrow::test {

std::atomic<int>* DirectoryFlushesUnderWay()
{
    return static_cast<std::atomic<int>*>(::dlsym(RTLD_DEFAULT, "bytrow_directory_flushes_under_way"));
}

} // namespace bytrow::test
