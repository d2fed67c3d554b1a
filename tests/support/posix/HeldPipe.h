#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace bytrow::test {

// A named pipe whose writing end the test holds, so a reader finds a writer
// that has not closed and waits for more. Closed at the latest after ten
// seconds, so code that waits without end fails its test instead of hanging
// the suite.
class HeldPipe {
public:
    explicit HeldPipe(const std::string& name);
    HeldPipe(const HeldPipe&) = delete;
    HeldPipe& operator=(const HeldPipe&) = delete;
    ~HeldPipe();

    void Write(const std::string& bytes);
    // The writer goes away: the reader reaches the end.
    void Close();

private:
    int fd_ = -1;
    std::atomic<bool> closed_ = false;
    std::thread safety_;
};

} // namespace bytrow::test
