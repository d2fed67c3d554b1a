#include "memo/Latin1.h"

#include "memo/TMemoFont.h"

namespace bytrow {

namespace {

// Hands `put` the byte of each character of `text`, composed first (NFC) so
// that a letter and its combining mark that have a Latin-1 character become
// it; a character without one is "?", one beyond the 16-bit range (a
// surrogate pair) too.
template <class Put>
void EachByte(const QString& text, Put put)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    const qsizetype size = composed.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = composed[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(composed[i + 1].unicode()))
            ++i;
        put(c <= 0xFF ? static_cast<char>(c) : '?');
    }
}

} // namespace

std::string Latin1Bytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    EachByte(text, [&](char byte) { bytes += byte; });
    return bytes;
}

std::string TypedBytes(const QString& text)
{
    std::string bytes;
    EachByte(text, [&](char byte) {
        if (!TMemoFont::IsMark(static_cast<unsigned char>(byte)))
            bytes += byte;
    });
    return bytes;
}

std::string PastedBytes(const QString& text)
{
    // A lone CR, a lone LF and a CR LF are one line break each.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    bool afterCr = false;
    EachByte(text, [&](char byte) {
        const bool lf = byte == '\n';
        if (byte == '\r' || (lf && !afterCr))
            bytes += "\r\n";
        else if (!lf)
            bytes += byte;
        afterCr = byte == '\r';
    });
    return bytes;
}

} // namespace bytrow
