#pragma once

#include <cstddef>
#include <string_view>

namespace bytrow {

// Lines read one at a time, so a conversion can see each line as it stands
// when the scan reaches it.
class LineSource {
public:
    virtual ~LineSource() = default;

    // The number of lines; asked once, when a conversion starts.
    virtual std::size_t Count() = 0;

    // Line j without its line break. The view stays valid until the next call.
    // A line past the current end reads as empty.
    virtual std::string_view Line(std::size_t j) = 0;
};

} // namespace bytrow
