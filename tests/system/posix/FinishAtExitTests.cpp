// Work registered with FinishAtExit runs when the program is ended by exit()
// while it lives, and not once it has gone; a child process is ended so.

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "system/FinishAtExit.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/TestFiles.h"
#include "tests/support/posix/ChildProcess.h"

namespace bytrow::test {

namespace {

// Leaves a file of that name, so the parent can tell the work ran.
void Leave(const std::string& name)
{
    std::ofstream(name) << "ran";
}

using FinishAtExitTest = TempDirTest;

TEST_F(FinishAtExitTest, RunsWhenTheProgramEndsByExitWhileItLives)
{
    const std::string outcome = InChild([] {},
        [] {
            const FinishAtExit finish([] { Leave("finished"); });
            std::exit(0);
        });
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(FileBytes("finished"), "ran");
}

TEST_F(FinishAtExitTest, DoesNotRunOnceItHasGone)
{
    const std::string outcome = InChild([] {},
        [] {
            {
                const FinishAtExit finish([] { Leave("finished"); });
            }
            const FinishAtExit other([] { Leave("other"); });
            std::exit(0);
        });
    EXPECT_EQ(outcome, "");
    EXPECT_FALSE(FileExists("finished"));
    EXPECT_TRUE(FileExists("other"));
}

TEST_F(FinishAtExitTest, WhatOneThrowsIsDroppedAndTheOthersStillRun)
{
    const std::string outcome = InChild([] {},
        [] {
            const FinishAtExit failing([] { throw std::runtime_error("failed"); });
            const FinishAtExit finish([] { Leave("finished"); });
            std::exit(0);
        });
    // Ended by exit, not by a throw that left the handler.
    EXPECT_EQ(outcome, "");
    EXPECT_TRUE(FileExists("finished"));
}

} // namespace

} // namespace bytrow::test
