#pragma once

#include <cstdint>
#include <string_view>

namespace bytrow {

class Advances;

// What a run of bytes does to the pen that draws them, whatever its place:
// without a tab the run moves it by `lead`; with one, the pen goes by `lead`
// to the first tab, which takes it to the next stop, and from that stop the
// run moves it by `tail` (every later stop lies the same way from there,
// stops being multiples of the tab width). So runs join one after the other
// into the run of both, and the place at the end of a long line is worked
// out from its blocks without reading their bytes again.
struct PenRun {
    bool tab = false;
    std::int64_t lead = 0;
    std::int64_t tail = 0;

    // The run of `bytes`, none of them a line break.
    static PenRun Of(std::string_view bytes, const Advances& advances);

    // Where the pen stands after the run, from `x`.
    std::int64_t From(std::int64_t x, const Advances& advances) const;

    // This run, then `next`.
    PenRun Then(const PenRun& next, const Advances& advances) const;

    bool operator==(const PenRun&) const = default;
};

} // namespace bytrow
