#pragma once

#include <string>
#include <string_view>

namespace bytrow {

// Both boxes are captioned with the application title (see
// SetApplicationTitle), centred on the screen by their outer frame and wide
// enough for their caption (see TMessageBox).

// The information box: modal, no icon, a single "OK" button, showing `text`
// (8-bit, shown as Latin-1). Returns when it is closed.
void ShowInformation(std::string_view text);

// The failure box: modal, the error icon, a single "OK" button, showing the
// failure text made from `message` (see FailureText), each byte as its
// Latin-1 character: the message may quote the memos' bytes. Returns when it
// is closed.
void ShowFailure(std::string_view message);

// The same for the failure of a file, whose message names the file's path
// and gives the system's text: shown as UTF-8, the form the program's file
// names take on every system, so a path in any language reads as it does
// elsewhere on the desktop.
void ShowFileFailure(std::string_view message);

// The text of the failure box for a failure's message: a period is added when
// the last byte sorts after "." (above 0x2E); a message ending in ".", a
// blank, ")" or any other byte up to 0x2E is shown as it is.
std::string FailureText(std::string_view message);

} // namespace bytrow
