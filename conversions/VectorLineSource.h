#pragma once

#include "LineList.h"
#include "LineSource.h"

namespace bytrow {

// A LineSource over a line list that outlives it.
class VectorLineSource : public LineSource {
public:
    explicit VectorLineSource(const LineList& lines) : lines_(lines) {}

    std::size_t Count() override;
    std::string_view Line(std::size_t j) override;

private:
    const LineList& lines_;
};

} // namespace bytrow
