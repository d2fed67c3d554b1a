#include "app/ApplicationTitle.h"

#include <optional>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace bytrow {

namespace {

QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// File names are UTF-8 to the program on every system: on Linux, whatever the
// locale, as Qt 6 reads and writes them there; on Windows as the program
// takes its wide names, never through the ANSI code page, which has no
// characters for most names outside it.
QString FromFileName(const QByteArray& name)
{
    return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless)(name);
}

QByteArray ToFileName(const QString& name)
{
    return QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless)(name);
}

// Every character after the first in lower case, for a name that comes back
// from UTF-8 byte for byte; nothing for a name that does not.
std::optional<QByteArray> LowerAfterFirstCharacter(const QByteArray& name)
{
    const QString decoded = FromFileName(name);
    if (ToFileName(decoded) != name)
        return std::nullopt;
    // The first character may lie outside the basic plane: then it takes two
    // UTF-16 units, and both stay.
    const qsizetype first = decoded.size() > 1 && decoded[0].isHighSurrogate() && decoded[1].isLowSurrogate() ? 2 : 1;
    return ToFileName(decoded.left(first) + decoded.mid(first).toLower());
}

} // namespace

std::string ApplicationTitle(std::string_view executablePath)
{
    std::string_view name = executablePath;
    if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const auto period = name.find('.'); period != std::string_view::npos)
        name = name.substr(0, period);

    if (const std::optional<QByteArray> lowered = LowerAfterFirstCharacter(Bytes(name)))
        return lowered->toStdString();

    // Bytes that are no text in that encoding (a name cut in the middle of a
    // character, or made in another one) would be lost on the way through
    // QString: only A to Z change, and every other byte stays as it is.
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z')
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
    }
    return title;
}

void SetApplicationTitle()
{
    // Qt reads the path from the system (on Windows GetModuleFileNameW) and
    // gives it with "/" between its parts on every system.
    const QByteArray path = ToFileName(QCoreApplication::applicationFilePath());
    const std::string title = ApplicationTitle(
        std::string_view(path.constData(), static_cast<std::size_t>(path.size())));
    if (!title.empty())
        QCoreApplication::setApplicationName(FromFileName(Bytes(title)));
}

} // namespace bytrow
