#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace bytrow {

class TMemo;
class TMemoView;
struct TextChange;

// What a screen reader is told of a memo (see TMemoAccessible): each change
// of its text, where the caret went and what is selected.
//
// A change of up to 16 MB is told whole: the text removed, then the text
// put in, in pieces of 256 K characters with the window's events handled
// between them, each at the place its characters stand, so a reader that
// counts offsets from the notices stays in step with the text (a load of
// 819,200 values, 3.3 MB, included). A bigger one is told by its first 4,096
// characters and how many more there are (" ... and 96000000 more
// characters"), so a load of 100 MB costs a screen reader little; the reader
// reads any part of the text when it asks for it (TMemoAccessible).
class TMemoNotices {
public:
    TMemoNotices(TMemo& memo, TMemoView& view);

    // A change of the text, to be told with the next Send. Changes between
    // BeginAppend and EndAppend are told once, as the text appended; a
    // cancelled append is told nothing.
    void Changed(const TextChange& change);
    void BeginAppend(std::size_t at);
    void EndAppend(std::size_t size);
    void CancelAppend();

    // Tells the changes so far; nothing edits the memo meanwhile.
    void Send();
    // Tells where the caret is and what is selected, where that changed.
    void SendCaret(std::size_t caret, std::pair<std::size_t, std::size_t> selection);

private:
    // What is told of a text of `size` characters: all of it, or its first
    // part; taken when the change is made.
    struct Told {
        std::string text;
        std::size_t size = 0;
    };
    struct Notice {
        std::size_t pos = 0;
        Told removed;
        Told inserted;
    };
    void Tell(std::size_t pos, const Told& told, bool inserted, bool& first);

    TMemo& memo_;
    TMemoView& view_;
    std::vector<Notice> notices_;
    int appending_ = 0;
    std::size_t appendStart_ = 0;
    // Set while this memo's notices go out, with events handled between.
    bool sending_ = false;
    std::size_t caret_ = ~std::size_t{0};
    std::pair<std::size_t, std::size_t> selection_{~std::size_t{0}, ~std::size_t{0}};
};

} // namespace bytrow
