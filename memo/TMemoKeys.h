#pragma once

#include <optional>

#include <QVariant>

class QInputMethodEvent;
class QKeyEvent;

namespace bytrow {

class TMemo;
class TMemoEditor;
class TMemoView;

// What the keys and input methods do in a memo: each desktop's own bindings
// for the moves, the edits and the clipboard (QKeySequence), with Ctrl+Y
// and Ctrl+Shift+Z for Redo both, Ctrl+Insert, Shift+Insert and
// Shift+Delete; typed characters and an input method's committed text go in
// as the memo's bytes. A part of the memo's control (TMemoEditor).
class TMemoKeys {
public:
    TMemoKeys(TMemo& memo, TMemoView& view, TMemoEditor& editor);

    // Whether the key was the memo's to handle.
    bool Press(QKeyEvent* e);
    void InputMethod(QInputMethodEvent* e);
    // What an input method asks, or nothing where the memo has no answer of
    // its own.
    std::optional<QVariant> Query(Qt::InputMethodQuery query) const;

private:
    bool Move(QKeyEvent* e);

    TMemo& memo_;
    TMemoView& view_;
    TMemoEditor& editor_;
};

} // namespace bytrow
