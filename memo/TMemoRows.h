#pragma once

#include "memo/TMemo.h"
#include "conversions/RowSink.h"
#include "conversions/Step.h"

namespace bytrow {

// Rows appended at the end of a memo, all of them one edit and one undo step
// (see TMemo::BeginAppend), kept by Commit. Left without it (the command
// was stopped or failed), it takes back every row it appended, and the
// memo's undo history is as it was. Nothing else edits the memo meanwhile.
class TMemoRows : public RowSink {
public:
    // `step` runs between the pieces of a big move, when room is made.
    explicit TMemoRows(TMemo& memo, Step step = {});
    TMemoRows(const TMemoRows&) = delete;
    TMemoRows& operator=(const TMemoRows&) = delete;
    ~TMemoRows() override;

    void MakeRoom(std::size_t bytes) override;
    // Written straight into the memo's text (see TextModel::AppendLines).
    void Append(const LineBatch& rows) override;
    void Commit();

private:
    TMemo& memo_;
    Step step_;
    TMemo::Hold hold_;
    bool committed_ = false;
    bool updates_;
};

} // namespace bytrow
