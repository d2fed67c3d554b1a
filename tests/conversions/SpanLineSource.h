#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "conversions/LineBreak.h"
#include "tests/conversions/ScriptedLineSource.h"

namespace bytrow::test {

// A source that holds its lines one after the other, as a memo does: it
// tells when they change, and gives as many lines at once as it can (up to
// `most` and `perSpan`) as one span, each two joined by the next of CR LF,
// LF and CR in turn (in that order no CR is followed by the LF of the next,
// even across an empty line). A line that holds a line break byte itself
// comes alone.
class SpanLineSource : public ScriptedLineSource {
public:
    explicit SpanLineSource(LineList lines, std::size_t perSpan = SIZE_MAX)
        : ScriptedLineSource(std::move(lines))
        , perSpan_(perSpan)
    {
    }

    std::optional<std::uint64_t> Version() override { return version; }

    std::size_t ReadSpan(std::size_t first, std::size_t most, std::string_view& span) override
    {
        spans.push_back(first);
        if (first >= lines.size() || HoldsABreak(lines[first])) {
            span = Line(first);
            return 1;
        }
        static constexpr std::string_view Breaks[] = {"\r\n", "\n", "\r"};
        joined_ = lines[first];
        std::size_t n = 1;
        for (; n < std::min(most, perSpan_) && first + n < lines.size() && !HoldsABreak(lines[first + n]); ++n) {
            joined_ += Breaks[(first + n) % 3];
            joined_ += lines[first + n];
        }
        span = joined_;
        return n;
    }

    std::uint64_t version = 0;
    // Where each span asked for started.
    std::vector<std::size_t> spans;

private:
    static bool HoldsABreak(std::string_view line) { return std::any_of(line.begin(), line.end(), IsLineBreakByte); }

    std::size_t perSpan_;
    std::string joined_;
};

} // namespace bytrow::test
