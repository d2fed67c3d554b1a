#pragma once

#include <atomic>

namespace bytrow::test {

// Under the slow-disk shim (SlowDisk.h): every flush of a directory waits
// from the moment this is made until Release() or its end, a minute at the
// most each. A test holds a save in its last phase this way, for as long as
// it takes to see and do what it does there. Without the shim it holds
// nothing.
class HeldDirectoryFlushes {
public:
    HeldDirectoryFlushes();
    ~HeldDirectoryFlushes();
    HeldDirectoryFlushes(const HeldDirectoryFlushes&) = delete;
    HeldDirectoryFlushes& operator=(const HeldDirectoryFlushes&) = delete;

    // The flushes waiting now and those to come go on.
    void Release();

private:
    std::atomic<bool>* held_;
};

} // namespace bytrow::test
