#pragma once

#include "conversions/LineList.h"
#include "conversions/Step.h"

namespace bytrow {

// The rows of literals of `lines` (see LiteralRowBatch), each a string.
LineList BuildLiteralRows(const LineList& lines);

class LineSource;
class RowSink;

// The "-->>" command: the rows of all the lines, handed to `rows`. The lines
// are read as views a batch at a time (the count taken once at the start)
// and each row is made where the sink writes it, so neither all the lines
// nor all the rows are ever held at once, and no line is copied on the way.
// A batch is a whole number of rows: only the last row can be short.
// `afterBatch` runs after each batch handed over; it may throw to stop.
void AppendLiteralRows(LineSource& lines, RowSink& rows, const Step& afterBatch = {});

} // namespace bytrow
