#include "app/Application.h"

#include "app/ApplicationTitle.h"
#include "memo/TMemoAccessible.h"

namespace bytrow {

void SetUpApplication()
{
    SetApplicationTitle();
    TMemoAccessible::Install();
}

} // namespace bytrow
