#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "conversions/LineSource.h"
#include "conversions/Step.h"

namespace bytrow {

class TextModel;

// The lines a memo displays (its rows, see TextModel::DisplayLine) as a
// command reads them: each line as the text stands when it is asked for, in
// batches where the command reads many at once. Rows not laid out yet are
// laid out first, a slice at a time with `step` between: the step may
// change the text, and the layout then goes on with the new one. The
// version tells a command that has read lines ahead when they may have
// changed: an edit, or more of the layout worked out.
class DisplayLineSource : public LineSource {
public:
    explicit DisplayLineSource(TextModel& model, Step step = {});

    std::size_t Count() override;
    std::string_view Line(std::size_t j) override;
    void ReadLines(std::size_t first, std::size_t count, LineList& lines) override;
    void ReadViews(std::size_t first, std::size_t count, std::vector<std::string_view>& views) override;
    std::size_t MostBytes() override;
    std::optional<std::uint64_t> Version() override;

private:
    TextModel& model_;
    Step step_;
};

} // namespace bytrow
