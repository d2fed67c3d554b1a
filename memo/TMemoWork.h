#pragma once

#include <cstdint>

#include <QPointer>
#include <QString>

#include "conversions/Step.h"

class QProgressDialog;

namespace bytrow {

class TMemo;

// Long work a person asked of a memo (a big paste, copy, cut or drop), which
// holds the memo from other edits while it lasts (TMemo::Hold): its steps,
// called between the pieces of the work, handle the window's events every
// WindowEvents::EveryMs by the memo's clock, as the commands' steps do. Once
// the work has run for ShowBoxAfterMs a progress box with Cancel shows,
// saying what the memo is doing, as the commands' box does; Cancel makes the
// next step throw Cancelled, and the work then leaves the memo, its undo
// history and the clipboard as they were.
class TMemoWork {
public:
    // What a step throws once Cancel was pressed.
    struct Cancelled {};

    static constexpr std::int64_t ShowBoxAfterMs = 500;

    TMemoWork(TMemo& memo, QString label);
    TMemoWork(const TMemoWork&) = delete;
    TMemoWork& operator=(const TMemoWork&) = delete;
    ~TMemoWork();

    // The step between the pieces; good while the work lives.
    Step Between();

private:
    void HandleEvents();

    TMemo& memo_;
    const QString label_;
    const std::int64_t started_;
    std::int64_t lastEvents_;
    bool cancelled_ = false;
    QPointer<QProgressDialog> box_;
};

} // namespace bytrow
