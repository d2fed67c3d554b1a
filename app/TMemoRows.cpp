#include "app/TMemoRows.h"

#include <exception>

#include "app/TMemo.h"

namespace bytrow {

TMemoRows::TMemoRows(TMemo& memo)
    : memo_(memo)
    , exceptions_(std::uncaught_exceptions())
    , updates_(memo.updatesEnabled())
{
    // Painted once the rows are in, not again for every batch while the
    // window handles its events in between.
    memo_.setUpdatesEnabled(false);
    memo_.BeginAppend();
}

TMemoRows::~TMemoRows()
{
    if (std::uncaught_exceptions() > exceptions_) {
        memo_.CancelAppend();
    } else {
        memo_.EndAppend();
    }
    memo_.setUpdatesEnabled(updates_);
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
