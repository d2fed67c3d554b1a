#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "conversions/Step.h"

namespace bytrow {

// The memos' bytes as text, and text as the memos' bytes: each byte is the
// Latin-1 character of its value.

inline QString Latin1Text(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Text as the memos' bytes: composed first (NFC), so that a letter and its
// combining mark that have a Latin-1 character become its byte; a character
// of Latin-1 is its byte, and any other comes in as one "?" (a surrogate
// pair is one character), as in an 8-bit text box.
std::string Latin1Bytes(const QString& text);

// The bytes a key or an input method types: as Latin1Bytes, less control
// characters.
std::string TypedBytes(const QString& text);

// The bytes text pasted or dropped into a memo gives: as Latin1Bytes, with
// every line break (a lone CR or LF too) as CR LF, as Enter types it. Big
// text is made a piece at a time, with `step` between the pieces.
std::string PastedBytes(const QString& text, const Step& step = {});
// The same for a memo's own bytes (see TMemoMimeData).
std::string PastedBytes(std::string_view bytes, const Step& step = {});

} // namespace bytrow
