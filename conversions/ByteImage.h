#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "conversions/FileIo.h"
#include "conversions/LineList.h"
#include "conversions/PacedStep.h"

namespace bytrow {

class LineSource;

// The value of the hexadecimal digits that follow a "$": at least one digit,
// nothing but 0-9, A-F and a-f, and a result that fits in 32 bits (leading
// zeros are free). Anything else gives no value.
std::optional<std::uint32_t> HexValue(std::string_view digits);

// Reads the lines first to last (the count taken once at the start, each line
// when the scan reaches it). A blank line stores nothing; any other line,
// exactly as read, must be a hexadecimal value, and its low 8 bits are stored.
// `afterByte` is looked at once after each stored byte, and after every
// 4,096 blank lines in a row, and runs there when it is due (see PacedStep).
// A source that tells when its lines change (Version) is read many lines at
// a time as spans of where they stand (LineSource::ReadSpan), and asked only
// after the step ran: nothing else changes the lines; after a change the
// scan reads on from the next line again.
// Throws EConvertError "'$<line>' is not a valid integer value" carrying the
// index of the failing line; nothing gathered so far is returned then.
std::string BuildByteImage(LineSource& lines, const PacedStep& afterByte = {});
std::string BuildByteImage(const LineList& lines, const PacedStep& afterByte = {});

// The steps of the "Sqve B.bin" command.
struct ByteImageSteps {
    // Once after each stored byte (see BuildByteImage).
    PacedStep afterByte{};
    // Those of the save (see WriteFileBytes).
    SaveSteps saving{};
};

// The "Sqve B.bin" command: the byte image of the lines (see BuildByteImage)
// written to the file `name` (see WriteFileBytes). The file is touched only
// once every line has been converted, and the saving step runs once between
// the two, so a caller can still stop before the file is written.
void SaveByteImage(LineSource& lines, const std::string& name, const ByteImageSteps& steps = {});
void SaveByteImage(const LineList& lines, const std::string& name, const ByteImageSteps& steps = {});

} // namespace bytrow
