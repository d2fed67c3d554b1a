#pragma once

#include <cstddef>

#include <QPoint>
#include <QRect>

#include "conversions/Step.h"
#include "textmodel/CaretMoves.h"

namespace bytrow {

// What the memo's editor and its parts ask of the view that shows the text
// (the memo itself, TMemo): which rows it shows and where they stand, the
// caret as it is drawn, and what it does once the caret, the selection or
// the text has changed. The parts reach the view through this alone.
//
// A key press makes the rows it needs laid out once (LayOutShown, before
// the key is worked out), finds the caret's row once (CaretRow, kept until
// the caret, the text or the rows change) and repaints the rows it touched
// (Settle).
class TMemoView {
public:
    // Room between the memo's edge and its text, in pixels.
    static constexpr int SideMargin = 2;
    static constexpr int TopMargin = 1;
    static constexpr int CaretWidth = 1;

    // Lays out the rows shown with `pos`, and, `ahead`, a page past them
    // too: what a key at `pos` moves over and shows. Nothing when this has
    // been done already since the last change.
    virtual void LayOutShown(std::size_t pos, bool ahead = false) const = 0;
    // The same a slice at a time, with `step` between.
    virtual void LayOutShown(std::size_t pos, const Step& step) = 0;

    // The first row shown, and scrolling.
    virtual std::size_t TopRow() const = 0;
    virtual void SetTopRow(std::size_t row) = 0;
    virtual void SetHorizontalOffset(int x) = 0;

    // The place at a point of the viewport, and whether it is the end of a
    // row that goes on in the next.
    virtual CaretMoves::Caret PlaceAt(const QPoint& point) const = 0;
    // The caret's row; and the caret as it is drawn, in the viewport.
    virtual std::size_t CaretRow() const = 0;
    virtual QRect CaretRect() const = 0;
    // Whether the caret's blink shows it now.
    virtual bool CaretBlinkShown() const = 0;

    // After the editor changed the caret, the selection or the text: the
    // caret shown (scrolling to it when `showCaret`), the rows that changed
    // repainted, the scroll bars, the signals and the notices.
    virtual void Settle(bool showCaret) = 0;

    // Stops laying out rows while the window is idle, telling whether it
    // was; ResumeIdleLayout starts it again.
    virtual bool StopIdleLayout() = 0;
    virtual void ResumeIdleLayout() = 0;

protected:
    TMemoView() = default;
    TMemoView(const TMemoView&) = default;
    TMemoView& operator=(const TMemoView&) = default;
    ~TMemoView() = default;
};

} // namespace bytrow
