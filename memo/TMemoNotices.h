#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "textmodel/TextBuffer.h"

namespace bytrow {

class TMemo;
struct TextChange;

// What a screen reader is told of a memo (see TMemoAccessible): each change
// of its text, where the caret went and what is selected.
class TMemoNotices {
public:
    explicit TMemoNotices(TMemo& memo);

    // A change of the text, to be told with the next Send. Changes between
    // BeginAppend and EndAppend are told once, as the text appended; a
    // cancelled append is told nothing.
    void Changed(const TextChange& change);
    void BeginAppend(std::size_t at);
    void EndAppend(std::size_t size);
    void CancelAppend();

    // Tells the changes so far, a big one in pieces with the window's events
    // handled between them (nothing edits the memo meanwhile).
    void Send();
    // Tells where the caret is and what is selected, where that changed.
    void SendCaret(std::size_t caret, std::pair<std::size_t, std::size_t> selection);

private:
    // Changes waiting to be told: what was removed (a copy, or for a whole
    // text replaced the text as the undo history keeps it), and how many
    // bytes came in, read from the text as it goes out.
    struct Notice {
        std::size_t pos = 0;
        std::string removed;
        TextBuffer::Pieces replaced;
        std::size_t inserted = 0;
    };

    TMemo& memo_;
    std::vector<Notice> notices_;
    int appending_ = 0;
    std::size_t appendStart_ = 0;
    // Set while this memo's notices go out, with events handled between.
    bool sending_ = false;
    std::size_t caret_ = ~std::size_t{0};
    std::pair<std::size_t, std::size_t> selection_{~std::size_t{0}, ~std::size_t{0}};
};

} // namespace bytrow
