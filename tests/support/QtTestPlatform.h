#pragma once

#include <QtGlobal>

namespace bytrow::test {

// The Qt test programs run on the offscreen platform unless QT_QPA_PLATFORM
// names another: this is the one place that says so, and it holds however a
// program is started (by ctest, by ctest listing the tests, or by hand on a
// machine without a display). Called before the application object is made.
inline void UseOffscreenUnlessNamed()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace bytrow::test
