#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "app/Application.h"

// The window tests need one application object for the whole run.
//
// They run on the offscreen platform unless QT_QPA_PLATFORM names another:
// this is the one place that says so, and it holds however the program is
// started (by ctest, by ctest listing the tests, or by hand on a machine
// without a display).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bytrow::SetUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
