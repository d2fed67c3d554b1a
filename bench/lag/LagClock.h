#pragma once

#include <chrono>
#include <cstddef>
#include <cstdlib>

// What the parts of window_lag share: the clock and the figures' units, and
// the numbers the environment may set (see WindowLag.cpp).
namespace bytrow::lag {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The number in the environment variable `name`, or `fallback` where it is
// not set or not a positive number.
inline double EnvNumber(const char* name, double fallback)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return fallback;
    const double number = std::atof(value);
    return number > 0 ? number : fallback;
}

constexpr std::size_t Mb = std::size_t{1} << 20;

} // namespace bytrow::lag
