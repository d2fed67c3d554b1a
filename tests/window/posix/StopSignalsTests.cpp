// The stop signals while the program takes them, and after: what each does
// during a command or a box is in StopRequestTests.cpp; here, that the
// program leaves them as it found them.

#include <csignal>

#include <gtest/gtest.h>

#include <signal.h>

#include "app/Application.h"
#include "app/StopSignals.h"
#include "tests/support/NamedRow.h"

namespace bytrow::test {

namespace {

struct SignalRow : NamedRow {
    int signal;
};

class StopSignalsGone : public ::testing::TestWithParam<SignalRow> {};

TEST_P(StopSignalsGone, LeaveTheSignalAsTheyFoundIt)
{
    {
        const StopSignals stop(EndTheProgram);
        struct sigaction taken {};
        ASSERT_EQ(::sigaction(GetParam().signal, nullptr, &taken), 0);
        EXPECT_NE(taken.sa_handler, SIG_DFL);
    }
    struct sigaction now {};
    ASSERT_EQ(::sigaction(GetParam().signal, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalsGone,
    ::testing::Values(SignalRow{"Terminate", SIGTERM}, SignalRow{"Interrupt", SIGINT}, SignalRow{"HangUp", SIGHUP}),
    RowName);

} // namespace

} // namespace bytrow::test
