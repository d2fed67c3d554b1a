/*
 * Lets Qt handle waiting events during long work, directly or through a timed step.
 */
#include "memo/WindowEvents.h"

#include <memory>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace bytrow {

void WindowEvents::Handle(bool input)
{
    QCoreApplication::processEvents(input ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

Step WindowEvents::Between()
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return [clock] {
        if (clock->elapsed() < EveryMs)
            return;
        Handle(false);
        // Restarting afterwards keeps the events' own duration out of the next wait.
        clock->restart();
    };
}

} // namespace bytrow
