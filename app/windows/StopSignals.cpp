#include "app/StopSignals.h"

namespace bytrow {

// A Windows program with windows gets no signals and, started without a
// console, no console events either: the system asks it to end by sending
// its windows the close message (taskkill without /F, the end of a session),
// which the window takes as its close button. Nothing to set up.
struct StopSignals::State {};

StopSignals::StopSignals(std::function<void()>)
{
}

StopSignals::~StopSignals() = default;

} // namespace bytrow
