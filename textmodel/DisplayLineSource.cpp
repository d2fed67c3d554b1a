#include "textmodel/DisplayLineSource.h"

#include <utility>

#include "textmodel/TextModel.h"

namespace bytrow {

DisplayLineSource::DisplayLineSource(TextModel& model, Step step) : model_(model), step_(std::move(step))
{
}

std::size_t DisplayLineSource::Count()
{
    model_.CompleteLayout(step_);
    return model_.DisplayLines();
}

std::string_view DisplayLineSource::Line(std::size_t j)
{
    model_.CompleteLayout(step_);
    return model_.DisplayLine(j);
}

void DisplayLineSource::ReadLines(std::size_t first, std::size_t count, LineList& lines)
{
    model_.CompleteLayout(step_);
    model_.ReadDisplayLines(first, count, lines);
}

void DisplayLineSource::ReadViews(std::size_t first, std::size_t count, std::vector<std::string_view>& views)
{
    model_.CompleteLayout(step_);
    model_.ReadDisplayViews(first, count, views);
}

std::size_t DisplayLineSource::MostBytes()
{
    return model_.Size();
}

std::optional<std::uint64_t> DisplayLineSource::Version()
{
    return model_.LinesVersion();
}

} // namespace bytrow
