#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace bytrow {

// The memos' bytes as text: each byte is the Latin-1 character of its value.
inline QString Latin1Text(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Text as the memos' bytes: a character of Latin-1 is its byte; any other
// comes in as "?", as in an 8-bit text box.
inline std::string Latin1Bytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text)
        bytes += c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?';
    return bytes;
}

} // namespace bytrow
