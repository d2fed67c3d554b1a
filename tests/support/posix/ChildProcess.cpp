/*
 * Runs a test step in a forked child, so that a lowered file size limit or a given-up root
 * identity ends with that child and leaves the test program as it was. The child sends its outcome
 * as text through a pipe. The two functions that change the process throw when the system refuses,
 * which InChild turns into an "other: " outcome.
 */
#include "tests/support/posix/ChildProcess.h"

#include <csignal>
#include <exception>
#include <stdexcept>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "conversions/EFCreateError.h"
#include "conversions/EFOpenError.h"
#include "conversions/EWriteError.h"

namespace bytrow::test {

// A GoogleTest check that fails inside the child is recorded in the child's memory only, so
// callers must judge by the returned text.
std::string InChild(const std::function<void()>& prepare, const std::function<void()>& run,
    const std::function<std::string()>& report)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string outcome;
        try {
            prepare();
            run();
            outcome = "done";
        } catch (const EWriteError& failure) {
            outcome = "EWriteError: " + failure.Message();
        } catch (const EFCreateError& failure) {
            outcome = "EFCreateError: " + failure.Message();
        } catch (const EFOpenError& failure) {
            outcome = "EFOpenError: " + failure.Message();
        } catch (const std::exception& failure) {
            outcome = std::string("other: ") + failure.what();
        }
        if (report) {
            try {
                outcome += report();
            } catch (const std::exception& failure) {
                outcome += std::string("; report failed: ") + failure.what();
            }
        }
        // Leaves by _exit, so that the child does not run the exit handlers or flush the stdio
        // buffers it copied from the test program.
        const ssize_t written = ::write(channel[1], outcome.data(), outcome.size());
        ::_exit(written == static_cast<ssize_t>(outcome.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string outcome;
    char buffer[256];
    // Reading ends once no write end is open, which is why the parent closed its own first.
    // Waiting for the child before reading could hang both on a full pipe.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        outcome.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        outcome += "ended by signal " + std::to_string(WTERMSIG(status));
    return outcome;
}

void LimitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    // Sets the hard limit too, so an unprivileged process cannot raise it again.
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("setrlimit failed");
}

bool RunAsRoot()
{
    return ::geteuid() == 0;
}

void BecomeUnprivileged(uid_t user, gid_t group)
{
    if (!RunAsRoot())
        return;
    // The groups first, while the process may still change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
        throw std::runtime_error("cannot become an unprivileged user");
}

} // namespace bytrow::test
