/*
 * Delegates start-up to two modules, title first.
 */
#include "app/Application.h"

#include "app/ApplicationTitle.h"
#include "memo/SetUpMemos.h"

namespace bytrow {

void SetUpApplication()
{
    // Reads the executable's path, which needs the application object.
    SetApplicationTitle();
    SetUpMemos();
}

} // namespace bytrow
