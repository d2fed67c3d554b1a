#pragma once

#include "conversions/LineSource.h"
#include "conversions/Step.h"

namespace bytrow {

class TMemo;

// The lines of a memo as a conversion reads them: each line is read from the
// memo as it stands when asked for. Lines not laid out yet are laid out
// first, with `step` between the slices.
class TMemoLines : public LineSource {
public:
    explicit TMemoLines(TMemo& memo, Step step = {});

    std::size_t Count() override;
    std::string_view Line(std::size_t j) override;
    void ReadLines(std::size_t first, std::size_t count, LineList& lines) override;
    std::size_t MostBytes() override;
    std::optional<std::uint64_t> Version() override;

private:
    TMemo& memo_;
    Step step_;
};

} // namespace bytrow
