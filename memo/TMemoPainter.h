#pragma once

class QPaintEvent;

namespace bytrow {

class TMemo;
class TMemoEditor;
class TMemoView;

// How a memo paints itself: the rows in the area to paint, each byte where
// its width puts it (see TMemoFont), the selection over them in the selected
// colours, and the caret (or where a drop would put the text) as the
// memo's control (TMemoEditor) has them.
class TMemoPainter {
public:
    TMemoPainter(TMemo& memo, const TMemoView& view, const TMemoEditor& editor);

    // Paints the area of `e`.
    void Paint(QPaintEvent* e) const;

private:
    TMemo& memo_;
    const TMemoView& view_;
    const TMemoEditor& editor_;
};

} // namespace bytrow
