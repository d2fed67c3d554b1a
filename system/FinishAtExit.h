#pragma once

#include <functional>
#include <list>

namespace bytrow {

// Work that may not be left half done if the program is ended by exit() in
// its middle, as a library may end it (Qt's X11 platform does when the X
// server goes away): while this lives, `finish` runs at exit, on the thread
// that called exit(). Whatever it throws is dropped.
class FinishAtExit {
public:
    explicit FinishAtExit(std::function<void()> finish);
    FinishAtExit(const FinishAtExit&) = delete;
    FinishAtExit& operator=(const FinishAtExit&) = delete;
    ~FinishAtExit();

private:
    std::list<std::function<void()>>::iterator entry_;
};

} // namespace bytrow
