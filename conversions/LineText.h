#pragma once

#include <string>
#include <string_view>

#include "conversions/LineList.h"

namespace bytrow {

// Every element followed by CR LF, all joined. The empty list gives "".
std::string TextForm(const LineList& lines);

// The string less its leading and trailing bytes 0x00 to 0x20. Bytes inside,
// and bytes 0x80 to 0xFF anywhere, stay.
std::string_view Trimmed(std::string_view text);

// The string less its trailing bytes 0x00 to 0x20 only.
std::string_view TrimmedEnd(std::string_view text);

// Splits bytes into lines: CR LF, a lone CR and a lone LF each end a line, a
// last line without a line end still counts, a line end at the very end adds
// no empty line, and the first NUL ends the text.
LineList SplitFileLines(std::string_view bytes);

} // namespace bytrow
