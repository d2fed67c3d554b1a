#include "app/EventPump.h"

#include <QCoreApplication>

#include "app/EAbort.h"

namespace bytrow {

void EventPump::HandleEventsWhenDue()
{
    if (sinceEvents_.isValid() && sinceEvents_.nsecsElapsed() < EventIntervalNs)
        return;
    // Handles everything waiting, commands started by clicks included, and
    // returns without waiting for more.
    QCoreApplication::processEvents();
    if (closing_)
        throw bytrow::EAbort();
    sinceEvents_.start();
}

} // namespace bytrow
