#include "app/ApplicationTitle.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace bytrow {

std::string ApplicationTitle(std::string_view executablePath)
{
    std::string_view name = executablePath;
    if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const auto period = name.find('.'); period != std::string_view::npos)
        name = name.substr(0, period);

    std::string title(name);
    // Only A to Z change: the bytes of a name in another script stay as they are.
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z')
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
    }
    return title;
}

void SetApplicationTitle()
{
    const QByteArray path = QCoreApplication::applicationFilePath().toLocal8Bit();
    const std::string title = ApplicationTitle(
        std::string_view(path.constData(), static_cast<std::size_t>(path.size())));
    if (!title.empty())
        QCoreApplication::setApplicationName(
            QString::fromLocal8Bit(title.data(), static_cast<qsizetype>(title.size())));
}

} // namespace bytrow
