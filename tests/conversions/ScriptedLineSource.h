#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "conversions/LineList.h"
#include "conversions/LineSource.h"

namespace bytrow::test {

// A line source whose lines a test may change while a conversion runs, as the
// user may edit the memo then. It records how it is asked, and hands out each
// line from one reused buffer, so a view is good only until the next call.
class ScriptedLineSource : public LineSource {
public:
    explicit ScriptedLineSource(const LineList& lines) : lines(lines.begin(), lines.end()) {}

    std::size_t Count() override
    {
        ++countCalls;
        return lines.size();
    }

    std::string_view Line(std::size_t j) override
    {
        reads.push_back(j);
        current_ = j < lines.size() ? lines[j] : std::string();
        return current_;
    }

    // Strings of their own, for a test to change one in place.
    std::vector<std::string> lines;
    int countCalls = 0;
    std::vector<std::size_t> reads;

private:
    std::string current_;
};

} // namespace bytrow::test
