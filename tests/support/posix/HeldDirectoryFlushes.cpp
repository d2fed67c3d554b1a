/*
 * Finds an atomic flag by its symbol name among the loaded libraries and sets or clears it, doing
 * nothing when dlsym gives null.
 */
#include "tests/support/posix/HeldDirectoryFlushes.h"

#include <dlfcn.h>

namespace bytrow::test {

HeldDirectoryFlushes::HeldDirectoryFlushes()
    : held_(static_cast<std::atomic<bool>*>(::dlsym(RTLD_DEFAULT, "bytrow_directory_flushes_held")))
{
    if (held_ != nullptr)
        held_->store(true);
}

HeldDirectoryFlushes::~HeldDirectoryFlushes()
{
    Release();
}

void HeldDirectoryFlushes::Release()
{
    if (held_ != nullptr)
        held_->store(false);
}

} // namespace bytrow::test
