#include "app/Dialogs.h"

#include <string>

#include <QString>

#include "memo/Latin1.h"
#include "app/TMessageBox.h"

namespace bytrow {

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    // Without a parent: the box is centred on the screen, not on the window.
    TMessageBox box(icon, text);
    box.exec();
}

} // namespace

void ShowInformation(std::string_view text)
{
    ShowBox(QMessageBox::NoIcon, Latin1Text(text));
}

void ShowFailure(std::string_view message)
{
    // Messages may quote any byte of the user's data: each shows as its
    // Latin-1 character.
    ShowBox(QMessageBox::Critical, Latin1Text(FailureText(message)));
}

void ShowFileFailure(std::string_view message)
{
    // File names reach the messages in UTF-8 on every system: Linux names
    // files in UTF-8 (as Qt reads them), and on Windows the file functions
    // give the wide names as UTF-8. The ANSI code page, which Qt's decoding
    // of local names uses on Windows, would garble any other letter.
    const std::string text = FailureText(message);
    ShowBox(QMessageBox::Critical, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string FailureText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > 0x2E)
        text += '.';
    return text;
}

} // namespace bytrow
