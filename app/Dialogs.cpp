#include "app/Dialogs.h"

#include <string>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "app/ApplicationTitle.h"

namespace bytrow {

namespace {

// Fixed once, at start-up or at the first box at the latest.
QString applicationTitle;
bool applicationTitleSet = false;

QString TitleFromExecutable()
{
    const QByteArray path = QCoreApplication::applicationFilePath().toLocal8Bit();
    const std::string title = ApplicationTitle(std::string_view(path.constData(), static_cast<std::size_t>(path.size())));
    return QString::fromLocal8Bit(title.data(), static_cast<qsizetype>(title.size()));
}

// The text of a box: messages are 8-bit and may quote any byte of the user's
// data, so every byte is shown as its Latin-1 character and nothing in it is
// taken for markup.
QString BoxText(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void ShowBox(QMessageBox::Icon icon, std::string_view text)
{
    if (!applicationTitleSet)
        SetApplicationTitle();
    // Without a parent the box is centred on the screen, not on the window.
    QMessageBox box(icon, applicationTitle, BoxText(text));
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace

void SetApplicationTitle()
{
    applicationTitle = TitleFromExecutable();
    applicationTitleSet = true;
    if (!applicationTitle.isEmpty())
        QCoreApplication::setApplicationName(applicationTitle);
}

void ShowInformation(std::string_view text)
{
    ShowBox(QMessageBox::NoIcon, text);
}

void ShowFailure(std::string_view message)
{
    ShowBox(QMessageBox::Critical, FailureText(message));
}

} // namespace bytrow
