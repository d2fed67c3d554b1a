#include "textmodel/PenRun.h"

#include "textmodel/Advances.h"

namespace bytrow {

namespace {

// The first stop after `x`.
std::int64_t NextStop(std::int64_t x, std::int64_t stop)
{
    return (x / stop + 1) * stop;
}

} // namespace

PenRun PenRun::Of(std::string_view bytes, const Advances& advances)
{
    PenRun run;
    std::size_t at = 0;
    for (; at < bytes.size() && bytes[at] != '\t'; ++at)
        run.lead += advances.Width(0, static_cast<unsigned char>(bytes[at]));
    if (at == bytes.size())
        return run;
    // From the first tab's stop, counted as 0: every later stop is a
    // multiple of the tab width from there too.
    run.tab = true;
    std::int64_t x = 0;
    for (++at; at < bytes.size(); ++at)
        x = advances.Next(x, static_cast<unsigned char>(bytes[at]));
    run.tail = x;
    return run;
}

std::int64_t PenRun::From(std::int64_t x, const Advances& advances) const
{
    return tab ? NextStop(x + lead, advances.TabStop()) + tail : x + lead;
}

PenRun PenRun::Then(const PenRun& next, const Advances& advances) const
{
    if (!tab)
        return {next.tab, lead + next.lead, next.tail};
    if (!next.tab)
        return {true, lead, tail + next.lead};
    // Both have a tab: the second starts `tail` past a stop, and its own
    // first tab goes to the stop after that.
    return {true, lead, NextStop(tail + next.lead, advances.TabStop()) + next.tail};
}

} // namespace bytrow
