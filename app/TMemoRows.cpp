#include "app/TMemoRows.h"

#include "app/TMemo.h"

namespace bytrow {

TMemoRows::TMemoRows(TMemo& memo) : memo_(memo)
{
    memo_.BeginAppend();
}

TMemoRows::~TMemoRows()
{
    memo_.EndAppend();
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
