#include "app/Dialogs.h"

#include <string>

#include <QString>

#include "memo/Latin1.h"
#include "app/TMessageBox.h"

namespace bytrow {

namespace {

void ShowBox(QMessageBox::Icon icon, std::string_view text)
{
    // Without a parent: the box is centred on the screen, not on the window.
    // Messages may quote any byte of the user's data: each shows as its
    // Latin-1 character.
    TMessageBox box(icon, Latin1Text(text));
    box.exec();
}

} // namespace

void ShowInformation(std::string_view text)
{
    ShowBox(QMessageBox::NoIcon, text);
}

void ShowFailure(std::string_view message)
{
    ShowBox(QMessageBox::Critical, FailureText(message));
}

std::string FailureText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > 0x2E)
        text += '.';
    return text;
}

} // namespace bytrow
