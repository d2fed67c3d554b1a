#include "system/HeldSignals.h"

namespace bytrow {

// Windows ends a program of this kind with no signal that could be held: a
// window's close message, which the window takes as its close button, or
// TerminateProcess, which nothing can hold.
HeldSignals::HeldSignals() = default;

HeldSignals::~HeldSignals() = default;

bool HeldSignals::Arrived() const
{
    return false;
}

} // namespace bytrow
