// Inputs that never end or keep the reader waiting, and outputs whose reader
// does not read: each read or write ends, or runs its step while it waits so
// the caller can stop it.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "conversions/EFOpenError.h"
#include "conversions/EWriteError.h"
#include "conversions/FileIo.h"
#include "conversions/SourceSplitting.h"
#include "tests/support/ExpectFailure.h"
#include "tests/support/posix/ChildProcess.h"
#include "tests/support/posix/HeldPipe.h"
#include "tests/support/NamedRow.h"
#include "tests/support/StopRequested.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/TestFiles.h"

namespace bytrow::test {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Values with a space after each, and no NUL.
std::string NewValues()
{
    std::string values;
    while (values.size() < 60000)
        values += "55 8B EC ";
    return values;
}

using EndlessInput = TempDirTest;

TEST_F(EndlessInput, LinkToDevZeroLoadsNothingAtOnce)
{
    fs::create_symlink("/dev/zero", "a.txt");
    EXPECT_EQ(bytrow::LoadSourceTokens("a.txt"), "");
}

TEST_F(EndlessInput, LinkToDevUrandomLoadsWhatStandsBeforeTheFirstNul)
{
    fs::create_symlink("/dev/urandom", "a.txt");
    bytrow::ReadOptions options;
    options.untilNul = true;
    const std::string bytes = bytrow::ReadFileBytes("a.txt", options);
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
    // A NUL comes once in 256 bytes or so: a megabyte without one does not
    // happen.
    EXPECT_LT(bytes.size(), std::size_t{1} << 20);
}

TEST_F(EndlessInput, InputPastTheMemoryLimitFailsAsOutOfMemory)
{
    HeldPipe pipe("a.txt");
    std::atomic<bool> done = false;
    // Writes values without end; the read has to give up first.
    std::thread writer([&] {
        const int fd = ::open("a.txt", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        const std::string values = NewValues();
        while (!done)
            if (::write(fd, values.data(), values.size()) < 0)
                std::this_thread::sleep_for(1ms);
        ::close(fd);
    });
    bytrow::ReadOptions options;
    options.untilNul = true;
    options.mostBytes = 1 << 20;
    ExpectFailure<bytrow::EFOpenError>([&] { bytrow::ReadFileBytes("a.txt", options); },
        "Cannot open file \"" + (Dir() / "a.txt").string() + "\". Cannot allocate memory");
    done = true;
    writer.join();
}

TEST_F(EndlessInput, FileLargerThanTheMemoryLimitFailsBeforeItIsRead)
{
    PutFile("a.txt", std::string(3000, 'A'));
    bytrow::ReadOptions options;
    options.mostBytes = 2000;
    ExpectFailure<bytrow::EFOpenError>([&] { bytrow::ReadFileBytes("a.txt", options); },
        "Cannot open file \"" + (Dir() / "a.txt").string() + "\". Cannot allocate memory");
    // Up to its first NUL it may still fit.
    PutFile("a.txt", std::string(1000, 'A') + '\0' + std::string(2000, 'A'));
    options.untilNul = true;
    EXPECT_EQ(bytrow::ReadFileBytes("a.txt", options), std::string(1000, 'A'));
}

// The process moved into a control group of its own with a limit of 256 MB
// (cgroup v1, where the machine has it and lets root make groups).
TEST(ContainerMemoryOfTheProcess, KeepsTheInputBoundWithinTheGroupsLimit)
{
    std::ifstream list("/proc/self/cgroup");
    std::string line, group;
    while (std::getline(list, line))
        if (line.find(":memory:") != std::string::npos)
            group = line.substr(line.find(":memory:") + 8);
    const fs::path made = fs::path("/sys/fs/cgroup/memory") / fs::path(group).relative_path()
        / ("bytrow-test-" + std::to_string(::getpid()));
    std::error_code error;
    if (group.empty() || !fs::create_directory(made, error))
        GTEST_SKIP() << "no cgroup v1 memory group can be made here";
    std::ofstream(made / "memory.limit_in_bytes") << (256 << 20) << std::endl;
    const std::string outcome = InChild(
        [&made] {
            std::ofstream procs(made / "cgroup.procs");
            procs << ::getpid() << std::endl;
            if (!procs)
                throw std::runtime_error("cannot join the group");
        },
        [] {
            if (bytrow::MemoryForInput() > (std::size_t{64} << 20))
                throw std::runtime_error("bound " + std::to_string(bytrow::MemoryForInput()));
        });
    fs::remove(made, error);
    EXPECT_EQ(outcome, "done");
}

using WaitingPipe = TempDirTest;

TEST_F(WaitingPipe, WriterThatPausesIsWaitedForWithTheStepRunning)
{
    HeldPipe pipe("a.txt");
    pipe.Write("55 8B ");
    std::atomic<int> steps = 0;
    // The writer pauses until the read has stepped while it waits (ten
    // seconds at the most: a read that never steps fails).
    std::thread writer([&] {
        for (int i = 0; i < 10'000 && steps < 2; ++i)
            std::this_thread::sleep_for(1ms);
        pipe.Write("EC ");
        pipe.Close();
    });
    const std::string text = bytrow::LoadSourceTokens("a.txt", [&] { ++steps; });
    writer.join();
    EXPECT_EQ(text, "55\r\n8B\r\nEC\r\n");
    EXPECT_GE(steps.load(), 2);
}

TEST_F(WaitingPipe, WriterThatNeverClosesCanBeStopped)
{
    HeldPipe pipe("a.txt");
    pipe.Write("55 8B ");
    int steps = 0;
    EXPECT_THROW(bytrow::LoadSourceTokens("a.txt", StopAt{5, &steps}), StopRequested);
    EXPECT_EQ(steps, 5);
}

TEST_F(WaitingPipe, ReaderThatNeverReadsCanBeStopped)
{
    ASSERT_EQ(::mkfifo("b.bin", 0600), 0) << std::strerror(errno);
    const int reader = ::open("b.bin", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    int steps = 0;
    // More than a pipe holds, so the write has to wait for the reader.
    EXPECT_THROW(bytrow::WriteFileBytes("b.bin", std::string(1 << 20, 'A'), {.step = StopAt{5, &steps}}),
        StopRequested);
    EXPECT_EQ(steps, 5);
    ::close(reader);
    EXPECT_EQ(fs::status("b.bin").type(), fs::file_type::fifo);
}

TEST_F(WaitingPipe, ReaderThatGoesAwayFailsTheWrite)
{
    ASSERT_EQ(::mkfifo("b.txt", 0600), 0) << std::strerror(errno);
    int reader = ::open("b.txt", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // The reader leaves while the writer waits: the write fails, and the
    // program is not ended by the signal for a broken pipe.
    ExpectFailure<bytrow::EWriteError>(
        [&] {
            bytrow::WriteFileBytes("b.txt", std::string(1 << 20, 'A'), {.step = [&] {
                if (reader >= 0)
                    ::close(reader);
                reader = -1;
            }});
        },
        "Stream write error");
}

// A named pipe opened before any writer has come: reading it at once would
// give nothing, and a writer coming a moment later would be lost.
struct LateWriterRow : NamedRow {
    // What the writer writes before it closes.
    std::string bytes;
};

using PipeWithoutAWriterYet = TempDirTestWithParam<LateWriterRow>;

TEST_P(PipeWithoutAWriterYet, IsWaitedForWithTheStepRunning)
{
    ASSERT_EQ(::mkfifo("a.txt", 0600), 0) << std::strerror(errno);
    std::atomic<bool> readDone = false;
    std::atomic<bool> waiting = false;
    std::thread writer([&] {
        // Not before the read has stepped while it waits for a writer.
        while (!waiting && !readDone)
            std::this_thread::sleep_for(1ms);
        // Opened without waiting, so a reader that has gone cannot hold the
        // writer: then no one is left to write for.
        int fd = -1;
        while ((fd = ::open("a.txt", O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && !readDone)
            std::this_thread::sleep_for(5ms);
        if (fd < 0)
            return;
        const std::string& bytes = GetParam().bytes;
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    });
    int steps = 0;
    bytrow::ReadOptions options;
    // Ten seconds of waiting or so: a read that waits on after the writer
    // has gone is stopped instead of hanging the suite.
    options.step = [&, stop = StopAt{500, &steps}] {
        waiting = true;
        stop();
    };
    std::string bytes;
    EXPECT_NO_THROW(bytes = bytrow::ReadFileBytes("a.txt", options));
    readDone = true;
    writer.join();
    EXPECT_EQ(bytes, GetParam().bytes);
    EXPECT_GE(steps, 1);
}

INSTANTIATE_TEST_SUITE_P(Writers, PipeWithoutAWriterYet,
    ::testing::Values(LateWriterRow{"WritesValues", "55 8B "},
        // A writer that goes without writing leaves an empty input.
        LateWriterRow{"WritesNothing", ""}),
    RowName);

TEST_F(WaitingPipe, PipeThatNoWriterOpensCanBeStopped)
{
    ASSERT_EQ(::mkfifo("a.txt", 0600), 0) << std::strerror(errno);
    int steps = 0;
    EXPECT_THROW(bytrow::LoadSourceTokens("a.txt", StopAt{5, &steps}), StopRequested);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(fs::status("a.txt").type(), fs::file_type::fifo);
}

} // namespace

} // namespace bytrow::test
