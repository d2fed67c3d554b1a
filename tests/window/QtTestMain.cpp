#include <QApplication>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "tests/support/QtTestPlatform.h"

// The window tests need one application object for the whole run, set up as
// the program sets up its own.
int main(int argc, char** argv)
{
    bytrow::test::UseOffscreenUnlessNamed();
    QApplication app(argc, argv);
    bytrow::test::UseOneFaceEverywhere();
    bytrow::SetUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
