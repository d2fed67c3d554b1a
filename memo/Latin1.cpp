#include "memo/Latin1.h"

#include "conversions/LineBreak.h"
#include "memo/TMemoFont.h"

namespace bytrow {

std::string Latin1Bytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text)
        bytes += c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?';
    return bytes;
}

std::string TypedBytes(const QString& text)
{
    std::string bytes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= 0xFF && !TMemoFont::IsMark(static_cast<unsigned char>(u)))
            bytes += static_cast<char>(u);
    }
    return bytes;
}

std::string PastedBytes(const QString& text)
{
    const std::string bytes = Latin1Bytes(text);
    std::string pasted;
    pasted.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (const std::size_t lineBreak = LineBreakLength(bytes, i); lineBreak != 0) {
            pasted += "\r\n";
            i += lineBreak;
        } else {
            pasted += bytes[i++];
        }
    }
    return pasted;
}

} // namespace bytrow
