#include "app/Application.h"

#include "app/ApplicationTitle.h"
#include "app/TMemoAccessible.h"

namespace bytrow {

void SetUpApplication()
{
    SetApplicationTitle();
    TMemoAccessible::Install();
}

} // namespace bytrow
