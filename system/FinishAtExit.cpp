#include "system/FinishAtExit.h"

#include <cstdlib>
#include <mutex>

namespace bytrow {

namespace {

struct Unfinished {
    std::mutex mutex;
    std::list<std::function<void()>> work;
};

// Made on first use, and only then is the exit handler registered: it runs
// before this goes.
Unfinished& Pending()
{
    static Unfinished pending;
    static const bool registered = std::atexit([] {
        Unfinished& all = Pending();
        const std::lock_guard lock(all.mutex);
        for (const std::function<void()>& finish : all.work) {
            try {
                finish();
            } catch (...) {
            }
        }
        all.work.clear();
    }) == 0;
    static_cast<void>(registered);
    return pending;
}

} // namespace

FinishAtExit::FinishAtExit(std::function<void()> finish)
{
    Unfinished& all = Pending();
    const std::lock_guard lock(all.mutex);
    entry_ = all.work.insert(all.work.end(), std::move(finish));
}

FinishAtExit::~FinishAtExit()
{
    Unfinished& all = Pending();
    const std::lock_guard lock(all.mutex);
    all.work.erase(entry_);
}

} // namespace bytrow
