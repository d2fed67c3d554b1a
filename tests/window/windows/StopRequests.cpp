#include "tests/window/StopRequests.h"

#include <QGuiApplication>

#include <windows.h>

#include "app/Unit1.h"

namespace bytrow::test {

namespace {

// What the close button, Alt+F4, taskkill without /F and the end of a
// session send the window.
bool CloseMessage(TForm1& form)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return false;
    return PostMessageW(reinterpret_cast<HWND>(form.winId()), WM_CLOSE, 0, 0) != 0;
}

} // namespace

// Windows has no signals to take: nothing is set up, as in the program.
struct StopSignalsAsAtAPlainStart::Found {};

StopSignalsAsAtAPlainStart::StopSignalsAsAtAPlainStart() = default;

StopSignalsAsAtAPlainStart::~StopSignalsAsAtAPlainStart() = default;

std::vector<StopRequest> StopRequests()
{
    return {{{"CloseMessage"}, CloseMessage, true}};
}

} // namespace bytrow::test
