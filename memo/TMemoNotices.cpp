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

// A change is told in pieces of this many characters.
constexpr std::size_t NoticePiece = std::size_t{1} << 18;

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
        if (last.pos + last.inserted.size() == change.pos) {
            last.inserted += memo_.Model().Copy(change.pos, change.inserted);
            return;
        }
    }
    // Bytes an earlier change of the same edit put in move with this one.
    for (Notice& earlier : notices_)
        earlier.pos = PlaceAfterChange(change, earlier.pos);
    Notice notice{change.pos, {}, memo_.Model().Copy(change.pos, change.inserted)};
    notice.removed.reserve(change.removed);
    for (const std::string_view piece : change.removedBytes)
        notice.removed.append(piece);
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
    notices_.push_back({appendStart_, {}, memo_.Model().Copy(appendStart_, appended)});
}

void TMemoNotices::CancelAppend()
{
    // Taken back before anyone heard of it: nothing to tell.
    --appending_;
}

void TMemoNotices::Tell(std::size_t pos, std::string_view text, bool inserted, bool& first)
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
