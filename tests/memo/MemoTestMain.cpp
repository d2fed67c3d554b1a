#include <QApplication>

#include <gtest/gtest.h>

#include "memo/SetUpMemos.h"
#include "tests/support/QtTestPlatform.h"

// The memo tests need one application object for the whole run, with the
// memos set up as the program sets them up, and nothing of the window.
int main(int argc, char** argv)
{
    bytrow::test::UseOffscreenUnlessNamed();
    QApplication app(argc, argv);
    bytrow::test::UseOneFaceEverywhere();
    bytrow::SetUpMemos();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
