#include "app/Dialogs.h"

#include <string>

#include <QByteArray>
#include <QFile>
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
    const std::string text = FailureText(message);
    ShowBox(QMessageBox::Critical, QFile::decodeName(QByteArray(text.data(), static_cast<qsizetype>(text.size()))));
}

std::string FailureText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > 0x2E)
        text += '.';
    return text;
}

} // namespace bytrow
