#pragma once

class QPoint;

namespace bytrow {

class TMemo;

// A memo's context menu: Undo, Redo, Cut, Copy, Paste, Delete and Select
// All, each with its keys, enabled where it can do something.
class TMemoMenu {
public:
    // Shows the menu at `globalPos` and runs the command picked.
    static void Exec(TMemo& memo, const QPoint& globalPos);
};

} // namespace bytrow
