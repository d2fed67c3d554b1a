#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bytrow {

class TMemo;
class TMemoView;
struct TextChange;

// What a screen reader is told of a memo (see TMemoAccessible): each change
// of its text, where the caret went and what is selected.
//
// A change is told whole: the text removed, then the text put in, in pieces
// of 256 K characters with the window's events handled between them (the
// memo held from other edits meanwhile), each at the place its characters
// stand. So the places and lengths a reader counts from the notices always
// agree with the text it reads when it asks (TMemoAccessible), also for a
// load of megabytes: a notice of the right length carries as many
// characters, since the bus carries the text it counts.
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
    // A change's text removed and put in, taken when the change is made.
    struct Notice {
        std::size_t pos = 0;
        std::string removed;
        std::string inserted;
    };
    void Tell(std::size_t pos, std::string_view text, bool inserted, bool& first);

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
