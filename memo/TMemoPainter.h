#pragma once

class QPaintEvent;

namespace bytrow {

class TMemo;

// How a memo paints itself: the rows in the area to paint, each byte where
// its width puts it (see TMemoFont), the selection over them in the selected
// colours, and the caret.
class TMemoPainter {
public:
    explicit TMemoPainter(TMemo& memo);

    // Paints the area of `e`.
    void Paint(QPaintEvent* e) const;

private:
    TMemo& memo_;
};

} // namespace bytrow
