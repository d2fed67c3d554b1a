#include "memo/TMemoRows.h"

#include <utility>

#include "memo/TMemo.h"

namespace bytrow {

TMemoRows::TMemoRows(TMemo& memo, Step step)
    : memo_(memo)
    , step_(std::move(step))
    , hold_(memo)
    , updates_(memo.updatesEnabled())
{
    // Painted once the rows are in, not again for every batch while the
    // window handles its events in between.
    memo_.setUpdatesEnabled(false);
    memo_.BeginAppend();
}

TMemoRows::~TMemoRows()
{
    if (!committed_)
        memo_.CancelAppend();
    memo_.setUpdatesEnabled(updates_);
    memo_.viewport()->update();
}

void TMemoRows::MakeRoom(std::size_t bytes)
{
    memo_.MakeRoom(bytes, step_);
}

void TMemoRows::Append(const LineBatch& rows)
{
    // The memo follows once the append ends (Commit, or the take-back).
    memo_.Model().AppendLines(rows);
}

void TMemoRows::Commit()
{
    committed_ = true;
    memo_.EndAppend();
}

} // namespace bytrow
