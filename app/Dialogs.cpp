#include "app/Dialogs.h"

#include <string>

#include <QString>

#include "app/TMessageBox.h"

namespace bytrow {

namespace {

// The text of a box: messages are 8-bit and may quote any byte of the user's
// data, so every byte is shown as its Latin-1 character.
QString BoxText(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void ShowBox(QMessageBox::Icon icon, std::string_view text)
{
    // Without a parent: the box is centred on the screen, not on the window.
    TMessageBox box(icon, BoxText(text));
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
