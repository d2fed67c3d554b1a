#include "memo/Latin1.h"

#include <algorithm>

#include "conversions/BigBuffer.h"
#include "memo/TMemoFont.h"

namespace bytrow {

namespace {

// Characters converted between two steps.
constexpr qsizetype StepCharacters = qsizetype{1} << 20;

// Whether composing `text` (NFC) can change it: only where a character at or
// past U+0300 stands, the first of the combining marks; a text of Latin-1
// letters and signs alone is composed already.
bool MayCompose(const QString& text, const Step& step)
{
    const QChar* characters = text.constData();
    const qsizetype size = text.size();
    for (qsizetype from = 0; from < size; from += StepCharacters) {
        if (from > 0 && step)
            step();
        const qsizetype to = std::min(size, from + StepCharacters);
        for (qsizetype i = from; i < to; ++i)
            if (characters[i].unicode() >= 0x300)
                return true;
    }
    return false;
}

// Hands `put` the byte of each character of `text`, composed first (NFC) so
// that a letter and its combining mark that have a Latin-1 character become
// it; a character without one is "?", one beyond the 16-bit range (a
// surrogate pair) too. `step` runs between pieces of a big text.
template <class Put>
void EachByte(const QString& text, Put put, const Step& step = {})
{
    const QString composed = MayCompose(text, step) ? text.normalized(QString::NormalizationForm_C) : text;
    const QChar* characters = composed.constData();
    const qsizetype size = composed.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (i > 0 && i % StepCharacters == 0 && step)
            step();
        const char16_t c = characters[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && characters[i + 1].isLowSurrogate())
            ++i;
        put(c <= 0xFF ? static_cast<char>(c) : '?');
    }
}

// Puts `byte` into `bytes`, every line break as CR LF: a lone CR, a lone LF
// and a CR LF are one line break each. `afterCr` carries a CR from one byte
// to the next.
void PutPasted(std::string& bytes, char byte, bool& afterCr)
{
    const bool lf = byte == '\n';
    if (byte == '\r' || (lf && !afterCr))
        bytes += "\r\n";
    else if (!lf)
        bytes += byte;
    afterCr = byte == '\r';
}

// Room for what `size` characters give when pasted, with the pages of a big
// room made ahead, `step` between (see ReserveBig).
std::string PastedRoom(std::size_t size, const Step& step)
{
    std::string bytes;
    ReserveBig(bytes, size + size / 16, step);
    return bytes;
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

std::string PastedBytes(const QString& text, const Step& step)
{
    std::string bytes = PastedRoom(static_cast<std::size_t>(text.size()), step);
    bool afterCr = false;
    EachByte(
        text, [&](char byte) { PutPasted(bytes, byte, afterCr); }, step);
    return bytes;
}

std::string PastedBytes(std::string_view text, const Step& step)
{
    std::string bytes = PastedRoom(text.size(), step);
    bool afterCr = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && i % StepCharacters == 0 && step)
            step();
        PutPasted(bytes, text[i], afterCr);
    }
    return bytes;
}

} // namespace bytrow
