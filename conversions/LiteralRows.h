#pragma once

#include "conversions/LineList.h"
#include "conversions/Step.h"

namespace bytrow {

// Turns every line into the item "0x" + trimmed line + "," and joins sixteen
// items into a row; a last row of 1 to 15 items follows when the count is not
// a multiple of sixteen. Nothing is validated and no spaces are added.
LineList BuildLiteralRows(const LineList& lines);

class LineSource;
class RowSink;

// The "-->>" command: the rows of all the lines, handed to `rows`. The lines
// are read and made into rows a batch at a time (the count taken once at the
// start), so neither all the lines nor all the rows are ever held at once. A
// batch is a whole number of rows: only the last row can be short.
// `afterBatch` runs after each batch handed over; it may throw to stop.
void AppendLiteralRows(LineSource& lines, RowSink& rows, const Step& afterBatch = {});

} // namespace bytrow
