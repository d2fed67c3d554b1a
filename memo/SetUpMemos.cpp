/*
 * Forwards memo setup to TMemoAccessible, so callers needn't include its header.
 */
#include "memo/SetUpMemos.h"

#include "memo/TMemoAccessible.h"

namespace bytrow {

void SetUpMemos()
{
    TMemoAccessible::Install();
}

} // namespace bytrow
