#pragma once

#include <string>

namespace bytrow::test {

// One of the running kernel's settings (a file under /proc/sys, such as
// "fs/protected_symlinks"), changed for as long as this lives and put back
// after. The setting holds for the whole machine: while one lives, every
// other test program that changes a setting waits (a lock on a file of the
// machine's), so tests run side by side, or two runs of the suite, never see
// each other's settings. Keep the scope short.
class KernelSetting {
public:
    KernelSetting(const std::string& name, const std::string& value);
    KernelSetting(const KernelSetting&) = delete;
    KernelSetting& operator=(const KernelSetting&) = delete;
    ~KernelSetting();

    // Whether the setting has the value now: false where it cannot be
    // changed here (not root, a container that shows it read-only).
    bool Holds() const { return holds_; }

private:
    std::string path_;
    // Taken first, let go of last.
    struct MachineLock {
        MachineLock();
        ~MachineLock();
    } lock_;
    std::string previous_;
    bool changed_ = false;
    bool holds_ = false;
};

} // namespace bytrow::test
