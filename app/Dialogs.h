#pragma once

#include <string_view>

namespace bytrow {

// Fixes the application title (see ApplicationTitle) from the running
// executable's file name. Both boxes are captioned with it.
void SetApplicationTitle();

// The information box: modal, centred on the screen, no icon, a single "OK"
// button, showing `text` (8-bit, shown as Latin-1). Returns when it is closed.
void ShowInformation(std::string_view text);

// The failure box: modal, the error icon, a single "OK" button, showing the
// failure text made from `message` (a period added where it belongs).
// Returns when it is closed.
void ShowFailure(std::string_view message);

} // namespace bytrow
