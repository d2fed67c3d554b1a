#include "memo/TMemoMimeData.h"

#include <new>
#include <utility>

#include <QStringList>

#include "memo/Latin1.h"

namespace bytrow {

namespace {

const QString PlainText = QStringLiteral("text/plain");

} // namespace

TMemoMimeData::TMemoMimeData(std::string bytes) : bytes_(std::move(bytes))
{
}

bool TMemoMimeData::hasFormat(const QString& mimeType) const
{
    return mimeType == PlainText;
}

QStringList TMemoMimeData::formats() const
{
    return {PlainText};
}

QVariant TMemoMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    if (mimeType != PlainText)
        return {};
    // Asked from within Qt: without the memory for the text, none.
    try {
        return Latin1Text(bytes_);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace bytrow

// The meta-object code of the class, compiled here rather than on its own.
#include "moc_TMemoMimeData.cpp"
