#pragma once

#include "conversions/RowSink.h"

namespace bytrow {

class TMemo;

// Rows appended at the end of a memo, all of them one edit and one undo step
// (see TMemo::AppendLines), from the first batch to the end of this object.
// Left by an exception, it takes back every row it appended.
class TMemoRows : public RowSink {
public:
    explicit TMemoRows(TMemo& memo);
    TMemoRows(const TMemoRows&) = delete;
    TMemoRows& operator=(const TMemoRows&) = delete;
    ~TMemoRows() override;

    void MakeRoom(std::size_t bytes) override;
    void Append(const LineList& rows) override;

private:
    TMemo& memo_;
    int exceptions_;
    bool updates_;
};

} // namespace bytrow
