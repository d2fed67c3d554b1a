#include "memo/TMemoNotices.h"

#include <algorithm>
#include <string_view>

#include <QAccessible>
#include <QCoreApplication>

#include "memo/Latin1.h"
#include "memo/PlaceAfterChange.h"
#include "memo/TMemo.h"

namespace bytrow {

namespace {

// A screen reader is told of a big change in pieces of this many characters.
constexpr std::size_t NoticePiece = std::size_t{1} << 18;

} // namespace

TMemoNotices::TMemoNotices(TMemo& memo) : memo_(memo)
{
}

void TMemoNotices::Changed(const TextChange& change)
{
    if (appending_ > 0 || !QAccessible::isActive())
        return;
    // Bytes an earlier change of the same edit put in move with this one.
    for (Notice& earlier : notices_)
        earlier.pos = PlaceAfterChange(change, earlier.pos);
    Notice notice{change.pos, {}, {}, change.inserted};
    if (change.whole) {
        notice.replaced = change.removedBytes;
    } else {
        notice.removed.assign(change.removedBytes[0]);
        notice.removed.append(change.removedBytes[1]);
    }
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
    if (QAccessible::isActive() && size > appendStart_)
        notices_.push_back({appendStart_, {}, {}, size - appendStart_});
}

void TMemoNotices::CancelAppend()
{
    // Taken back before anyone heard of it: nothing to tell.
    --appending_;
}

void TMemoNotices::Send()
{
    // In pieces, with the window's events handled between them, so a big
    // text does not hold the window while it goes out; nothing edits the
    // memo meanwhile.
    if (sending_ || notices_.empty())
        return;
    sending_ = true;
    const TMemo::Hold hold(memo_);
    // The memo lays out its rows when the window has nothing else to do,
    // not while its notices go out.
    const bool layingOut = memo_.layout_.isActive();
    memo_.StopLayout();
    bool first = true;
    const auto between = [&] {
        if (!std::exchange(first, false))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const auto removedPieces = [&](std::size_t at, std::string_view text) {
        for (std::size_t done = 0; done < text.size(); done += NoticePiece) {
            between();
            QAccessibleTextRemoveEvent event(&memo_, static_cast<int>(at), Latin1Text(text.substr(done, NoticePiece)));
            QAccessible::updateAccessibility(&event);
        }
    };
    while (!notices_.empty()) {
        const Notice notice = std::move(notices_.front());
        notices_.erase(notices_.begin());
        removedPieces(notice.pos, notice.removed);
        for (const std::string_view part : notice.replaced)
            removedPieces(notice.pos, part);
        for (std::size_t done = 0; done < notice.inserted; done += NoticePiece) {
            between();
            const std::size_t at = notice.pos + done;
            const std::string piece = memo_.Model().Copy(at, std::min(NoticePiece, notice.inserted - done));
            QAccessibleTextInsertEvent event(&memo_, static_cast<int>(at), Latin1Text(piece));
            QAccessible::updateAccessibility(&event);
        }
    }
    if (layingOut)
        memo_.ResumeLayout();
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
