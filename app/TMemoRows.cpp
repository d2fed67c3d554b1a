#include "app/TMemoRows.h"

#include <exception>

#include "app/TMemo.h"

namespace bytrow {

TMemoRows::TMemoRows(TMemo& memo)
    : memo_(memo)
    , exceptions_(std::uncaught_exceptions())
{
    memo_.BeginAppend();
}

TMemoRows::~TMemoRows()
{
    if (std::uncaught_exceptions() > exceptions_) {
        memo_.CancelAppend();
    } else {
        memo_.EndAppend();
    }
}

void TMemoRows::MakeRoom(std::size_t bytes)
{
    memo_.MakeRoom(bytes);
}

void TMemoRows::Append(const LineList& rows)
{
    memo_.AppendBatch(rows);
}

} // namespace bytrow
