#pragma once

#include <string>

#include <QMimeData>

namespace bytrow {

// A memo's bytes on the clipboard, in the X selection or in a drag: kept as
// they are, and made into text only when a program asks for it. Another memo
// takes the bytes themselves, so copying megabytes from memo to memo never
// makes them into 16-bit text and back.
class TMemoMimeData : public QMimeData {
    Q_OBJECT

public:
    explicit TMemoMimeData(std::string bytes);

    const std::string& Bytes() const { return bytes_; }

    bool hasFormat(const QString& mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::string bytes_;
};

} // namespace bytrow
