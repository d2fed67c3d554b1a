#include "memo/TMemoNotices.h"

#include <algorithm>
#include <string_view>

#include <QAccessible>

#include "memo/Latin1.h"
#include "memo/PlaceAfterChange.h"
#include "memo/TMemo.h"
#include "memo/TMemoView.h"
#include "memo/WindowEvents.h"
#include "textmodel/TextListener.h"

namespace bytrow {

namespace {

// A change of up to this many characters is told whole, in pieces of
// NoticePiece characters; a bigger one by its first NoticeHead characters
// and how many more there are. A notice's length is that of the text it
// carries, so a whole notice of a change costs a copy of it, held until it
// has gone, and twice its bytes over the bus. Up to 16 MB (a load of four
// million values, a paste of as much) that copy takes a few milliseconds
// and a reader counting offsets from the notices stays in step; a load of
// 100 MB told whole held the window 86 to 120 ms for its copy and doubled
// the memory the program held.
constexpr std::size_t NoticeWhole = std::size_t{16} << 20;
constexpr std::size_t NoticePiece = std::size_t{1} << 18;
constexpr std::size_t NoticeHead = 4096;

// How much of `size` characters is told.
std::size_t ToldSize(std::size_t size)
{
    return size <= NoticeWhole ? size : NoticeHead;
}

} // namespace

TMemoNotices::TMemoNotices(TMemo& memo, TMemoView& view) : memo_(memo), view_(view)
{
}

void TMemoNotices::Changed(const TextChange& change)
{
    if (appending_ > 0 || !QAccessible::isActive())
        return;
    // Bytes put in right after those of the change before are told with
    // them (a paste that goes in a piece at a time).
    if (!notices_.empty() && change.removed == 0 && !change.whole) {
        Notice& last = notices_.back();
        if (last.pos + last.inserted.size == change.pos) {
            const std::size_t told = ToldSize(last.inserted.size + change.inserted);
            if (told > last.inserted.text.size())
                last.inserted.text += memo_.Model().Copy(change.pos, told - last.inserted.text.size());
            else
                last.inserted.text.resize(told);
            last.inserted.size += change.inserted;
            return;
        }
    }
    // Bytes an earlier change of the same edit put in move with this one.
    for (Notice& earlier : notices_)
        earlier.pos = PlaceAfterChange(change, earlier.pos);
    Notice notice{change.pos, {{}, change.removed}, {{}, change.inserted}};
    const std::size_t removed = ToldSize(change.removed);
    for (const std::string_view piece : change.removedBytes)
        notice.removed.text.append(piece.substr(0, removed - notice.removed.text.size()));
    notice.inserted.text = memo_.Model().Copy(change.pos, ToldSize(change.inserted));
    notices_.push_back(std::move(notice));
}

void TMemoNotices::BeginAppend(std::size_t at)
{
    ++appending_;
    appendStart_ = at;
}

void TMemoNotices::EndAppend(std::size_t size)
{
    --appending_;
    if (!QAccessible::isActive() || size <= appendStart_)
        return;
    const std::size_t appended = size - appendStart_;
    notices_.push_back({appendStart_, {}, {memo_.Model().Copy(appendStart_, ToldSize(appended)), appended}});
}

void TMemoNotices::CancelAppend()
{
    // Taken back before anyone heard of it: nothing to tell.
    --appending_;
}

void TMemoNotices::Tell(std::size_t pos, const Told& told, bool inserted, bool& first)
{
    const auto send = [&](std::size_t at, const QString& text) {
        // The window's events between the pieces of a big text.
        if (!std::exchange(first, false))
            WindowEvents::Handle(false);
        if (inserted) {
            QAccessibleTextInsertEvent event(&memo_, static_cast<int>(at), text);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextRemoveEvent event(&memo_, static_cast<int>(at), text);
            QAccessible::updateAccessibility(&event);
        }
    };
    const std::string_view text = told.text;
    if (told.size > text.size()) {
        send(pos, Latin1Text(text) + QStringLiteral(" ... and %1 more characters").arg(told.size - text.size()));
        return;
    }
    for (std::size_t done = 0; done < text.size(); done += NoticePiece)
        send(pos + (inserted ? done : 0), Latin1Text(text.substr(done, NoticePiece)));
}

void TMemoNotices::Send()
{
    if (sending_ || notices_.empty())
        return;
    sending_ = true;
    const TMemo::Hold hold(memo_);
    // The memo lays out its rows when the window has nothing else to do,
    // not while its notices go out.
    const bool layingOut = view_.StopIdleLayout();
    bool first = true;
    while (!notices_.empty()) {
        const Notice notice = std::move(notices_.front());
        notices_.erase(notices_.begin());
        Tell(notice.pos, notice.removed, false, first);
        Tell(notice.pos, notice.inserted, true, first);
    }
    if (layingOut)
        view_.ResumeIdleLayout();
    sending_ = false;
}

void TMemoNotices::SendCaret(std::size_t caret, std::pair<std::size_t, std::size_t> selection)
{
    if (!QAccessible::isActive())
        return;
    if (caret != caret_) {
        caret_ = caret;
        QAccessibleTextCursorEvent event(&memo_, static_cast<int>(caret));
        QAccessible::updateAccessibility(&event);
    }
    if (selection != selection_) {
        selection_ = selection;
        QAccessibleTextSelectionEvent event(&memo_, static_cast<int>(selection.first),
            static_cast<int>(selection.second));
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace bytrow
