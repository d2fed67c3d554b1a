// The stop signals while the program takes them, and after: what each does
// during a command or a box is in StopRequestTests.cpp; here, that the
// program takes only those it found taken or left to their default, and
// leaves each as it found it.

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
    // What the signal does when the program starts.
    void (*onEntry)(int);
    bool taken;
};

void Noted(int) {}

class StopSignalsGone : public ::testing::TestWithParam<SignalRow> {};

TEST_P(StopSignalsGone, TakeTheSignalThenLeaveItAsTheyFoundIt)
{
    const SignalRow& row = GetParam();
    struct sigaction entry {};
    entry.sa_handler = row.onEntry;
    sigemptyset(&entry.sa_mask);
    struct sigaction outside {};
    ASSERT_EQ(::sigaction(row.signal, &entry, &outside), 0);
    {
        const StopSignals stop(EndTheProgram);
        struct sigaction during {};
        ASSERT_EQ(::sigaction(row.signal, nullptr, &during), 0);
        if (row.taken)
            EXPECT_NE(during.sa_handler, row.onEntry);
        else
            EXPECT_EQ(during.sa_handler, row.onEntry);
    }
    struct sigaction now {};
    ASSERT_EQ(::sigaction(row.signal, &outside, &now), 0);
    EXPECT_EQ(now.sa_handler, row.onEntry);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalsGone,
    ::testing::Values(SignalRow{"Terminate", SIGTERM, SIG_DFL, true}, SignalRow{"Interrupt", SIGINT, SIG_DFL, true},
        SignalRow{"HangUp", SIGHUP, SIG_DFL, true}, SignalRow{"HangUpHandledOutside", SIGHUP, Noted, true},
        // Started by nohup, or in the background by a shell.
        SignalRow{"HangUpIgnoredOnEntry", SIGHUP, SIG_IGN, false},
        SignalRow{"InterruptIgnoredOnEntry", SIGINT, SIG_IGN, false}),
    RowName);

} // namespace

} // namespace bytrow::test
