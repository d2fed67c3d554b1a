#include "app/TMemo.h"

#include "app/TMemoAccessible.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QWheelEvent>

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <algorithm>
#include <utility>
#include <cmath>
#include <cstdint>
#include <functional>

namespace bytrow {

namespace {

// A big text goes into the editor by pieces of this many bytes.
constexpr std::size_t kSetTextPiece = std::size_t{1} << 18;

// An assistive technology is told of a big change by pieces of this many
// characters.
constexpr std::size_t kNoticePiece = std::size_t{1} << 16;

// The bytes of the next piece of `text` from `start`: about kSetTextPiece,
// ending with a line break where the text has one. The editor lays a line
// out whole whenever it handles its events; a line that grew piece by piece
// would be laid out again for every piece.
std::size_t SetTextPiece(std::string_view text, std::size_t start)
{
    const std::string_view rest = text.substr(start);
    if (rest.size() <= kSetTextPiece) {
        return rest.size();
    }
    std::size_t end = rest.find_last_of("\r\n", kSetTextPiece - 1);
    if (end == std::string_view::npos) {
        end = rest.find_first_of("\r\n", kSetTextPiece);
        if (end == std::string_view::npos) {
            return rest.size();
        }
    }
    // A CR LF stays in one piece.
    if (rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n') {
        ++end;
    }
    return end + 1;
}

// Entries of the editor's cache of measured characters: room for every byte
// in each of the two styles the wrapping memo uses, many times over, as the
// cache keeps each entry in one of only two places.
constexpr long kPositionCacheEntries = 1L << 14;

} // namespace

TMemo::TMemo(Wrapping wrapping, QWidget* parent) : QsciScintilla(parent), wrapping_(wrapping), measure_(*this)
{
    // The memo that does not wrap styles nothing, so its text goes into a
    // document that keeps no style byte beside each byte of text: half the
    // memory, and half the copying when a big text goes in. The wrapping
    // memo styles its text to have it measured fast (see StyleTo) and keeps
    // them. The document is swapped below QScintilla's own bookkeeping,
    // which only matters to setDocument(), and the memo never calls that.
    // Done first: the swap resets the settings that belong to the document.
    const long options = wrapping_ == Wrapping::Words ? SC_DOCUMENTOPTION_DEFAULT : SC_DOCUMENTOPTION_STYLES_NONE;
    const long document = SendScintilla(SCI_CREATEDOCUMENT, 0UL, options);
    if (document != 0) {
        SendScintilla(SCI_SETDOCPOINTER, 0UL, reinterpret_cast<void*>(document));
        SendScintilla(SCI_RELEASEDOCUMENT, 0UL, reinterpret_cast<void*>(document));
    }

    // 8-bit text: every byte is one character, shown as Latin-1.
    SendScintilla(SCI_SETCODEPAGE, 0L);
    SendScintilla(SCI_SETEOLMODE, static_cast<long>(SC_EOL_CRLF));
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1L);

    // A memo, not a code editor.
    for (unsigned long margin = 0; margin < TMemoMeasure::Margins; ++margin) {
        SendScintilla(SCI_SETMARGINWIDTHN, margin, 0L);
    }
    setFolding(NoFoldStyle);
    setBraceMatching(NoBraceMatch);
    setAutoCompletionSource(AcsNone);
    setCallTipsStyle(CallTipsNone);
    setCaretLineVisible(false);
    setAutoIndent(false);
    setIndentationGuides(false);
    // With annotations shown the editor lays out every inserted line at once
    // to find its height; a memo has none, and big texts go in much faster.
    SendScintilla(SCI_ANNOTATIONSETVISIBLE, static_cast<long>(ANNOTATION_HIDDEN));
    // Keeps the layout of the line being measured while its pieces are found.
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<long>(SC_CACHE_PAGE));
    // The memo keeps the size of its font: no zooming by keys or wheel.
    for (auto command : {QsciCommand::ZoomIn, QsciCommand::ZoomOut}) {
        if (QsciCommand* zoom = standardCommands()->find(command)) {
            zoom->setKey(0);
            zoom->setAlternateKey(0);
        }
    }

    if (wrapping_ == Wrapping::Words) {
        SendScintilla(SCI_SETLEXER, static_cast<long>(SCLEX_CONTAINER));
        SendScintilla(SCI_SETPOSITIONCACHE, kPositionCacheEntries);
        SendScintilla(SCI_SETMODEVENTMASK, SendScintilla(SCI_GETMODEVENTMASK) & ~static_cast<long>(SC_MOD_CHANGESTYLE));
        connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this,
            [this](int position) { StyleTo(static_cast<std::size_t>(std::max(position, 0))); });
        // Breaks after blanks only, never between two styles.
        SendScintilla(SCI_SETWRAPMODE, static_cast<long>(SC_WRAP_WHITESPACE));
        SendScintilla(SCI_SETHSCROLLBAR, 0L);
    } else {
        SendScintilla(SCI_SETWRAPMODE, static_cast<long>(SC_WRAP_NONE));
        SendScintilla(SCI_SETSCROLLWIDTH, 1L);
        SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1L);
    }
    KeepScrollBars();

    ApplyFont();

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this](int position, int type, const char*, int length) {
        if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) {
            mapValid_ = false;
            ++edits_;
            if (wrapSuspended_) {
                ResumeWrapIfEditReaches(static_cast<std::size_t>(position),
                    (type & SC_MOD_INSERTTEXT) ? static_cast<std::size_t>(length) : 0);
            }
        }
    });
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, &TMemo::ForgetLayout);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &TMemo::NoticeCaret);
    TMemoAccessible::Install();
}

std::string TMemo::Text() const
{
    return std::string(TextView());
}

std::string_view TMemo::TextView() const
{
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    if (length == 0) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return std::string_view(bytes, length);
}

void TMemo::SetText(std::string_view text, const std::function<void()>& step)
{
    // Kept for the notice of the change, only when someone listens for it.
    const std::string removed = QAccessible::isActive() ? Text() : std::string();
    const long notices = MuteChangeNotices();
    const bool wasSuspended = wrapSuspended_;
    SuspendWrapFor(text);
    // The memo is not painted while the text goes in: a paint between two
    // pieces would lay out the lines so far, again and again.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // One step to undo: a text replaced by a wrong click can be brought back.
    SendScintilla(SCI_BEGINUNDOACTION);
    try {
        SendScintilla(SCI_CLEARALL);
        // A big text goes in by pieces, with the step between them.
        for (std::size_t done = 0; done < text.size();) {
            const std::size_t piece = SetTextPiece(text, done);
            SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(piece), text.data() + done);
            done += piece;
            if (step && done < text.size()) {
                step();
            }
        }
    } catch (...) {
        // Stopped: the text it replaced comes back.
        SendScintilla(SCI_ENDUNDOACTION);
        SendScintilla(SCI_UNDO);
        SetWrapSuspended(wasSuspended);
        UnmuteChangeNotices(notices);
        setUpdatesEnabled(updates);
        throw;
    }
    SendScintilla(SCI_ENDUNDOACTION);
    UnmuteChangeNotices(notices);
    setUpdatesEnabled(updates);
    NoticeChange(0, removed, text);
}

std::function<void()> TMemo::SetWorkStep(std::function<void()> step)
{
    std::swap(step, workStep_);
    return step;
}

std::size_t TMemo::LineCount()
{
    if (!MapIsCurrent()) {
        UpdateDisplayMap();
    }
    return map_.Count();
}

std::string_view TMemo::Line(std::size_t j)
{
    // Asked once a line, so only the change notification is trusted here:
    // asking the editor for its length each time took a third of a long
    // "Sqve B.bin". The line count, taken as every command starts, compares
    // the length as well.
    if (!mapValid_) {
        UpdateDisplayMap();
    }
    return map_.Line(j);
}

LineList TMemo::Lines()
{
    LineList lines;
    ReadLines(0, LineCount(), lines);
    return lines;
}

void TMemo::ReadLines(std::size_t first, std::size_t count, LineList& lines)
{
    // The map is looked at once for the whole batch, not once a line.
    if (!MapIsCurrent()) {
        UpdateDisplayMap();
    }
    map_.ReadLines(first, count, lines);
}

void TMemo::AppendLines(const LineList& lines)
{
    BeginAppend();
    AppendBatch(lines);
    EndAppend();
}

void TMemo::BeginAppend()
{
    // Appended lines are not looked at before they go in.
    SetWrapSuspended(false);
    // Whether the text ends with a line break now decides for every line:
    // after "s CR LF" it still does, after "CR LF s" it still does not.
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    appendEndsWithBreak_ = length == 0;
    if (!appendEndsWithBreak_) {
        const auto last = static_cast<char>(SendScintilla(SCI_GETCHARAT, length - 1));
        appendEndsWithBreak_ = last == '\r' || last == '\n';
    }
    appendEditing_ = false;
    appendStart_ = length;
}

void TMemo::AppendBatch(const LineList& lines)
{
    if (lines.empty()) {
        return;
    }
    std::size_t total = 0;
    for (const auto& line : lines) {
        total += line.size() + 2;
    }
    appendBytes_.clear();
    appendBytes_.reserve(total);
    for (const auto& line : lines) {
        if (!appendEndsWithBreak_) {
            appendBytes_ += "\r\n";
        }
        appendBytes_ += line;
        if (appendEndsWithBreak_) {
            appendBytes_ += "\r\n";
        }
    }
    // The edit starts with the first line; the pieces go in as one undo step.
    if (!appendEditing_) {
        appendNotices_ = MuteChangeNotices();
        SendScintilla(SCI_BEGINUNDOACTION);
        appendEditing_ = true;
    }
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(appendBytes_.size()), appendBytes_.data());
}

void TMemo::EndAppend()
{
    if (appendEditing_) {
        appendEditing_ = false;
        SendScintilla(SCI_ENDUNDOACTION);
        UnmuteChangeNotices(appendNotices_);
        NoticeChange(appendStart_, {}, TextView().substr(appendStart_));
    }
    appendBytes_ = std::string();
}

void TMemo::MakeRoom(std::size_t bytes)
{
    // Two bytes over: the editor wants a spare byte after the text when its
    // whole text is asked for (Text, TextView), and grows all it holds to
    // get one.
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(length + bytes + 2));
}

void TMemo::SelectLine(std::size_t j)
{
    if (j >= LineCount()) {
        return;
    }
    const auto range = DisplayRange(j);
    const auto start = static_cast<long>(range.first);
    const auto end = static_cast<long>(range.second);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), end);
    // The editor scrolls by the heights of the lines it has wrapped so far,
    // and wraps the lines it shows when it paints: paint, and scroll again
    // until the selection shows where it was put.
    for (int round = 0; round < 4; ++round) {
        SendScintilla(SCI_SCROLLRANGE, static_cast<unsigned long>(end), start);
        if (wrapping_ == Wrapping::None || !isVisible()) {
            break;
        }
        viewport()->repaint();
        const long y = SendScintilla(SCI_POINTYFROMPOSITION, 0UL, start);
        if (y >= 0 && y + SendScintilla(SCI_TEXTHEIGHT, 0UL) <= viewport()->height()) {
            break;
        }
    }
}

void TMemo::CancelAppend()
{
    // Taken back before anyone is told: no change to tell of.
    if (appendEditing_) {
        appendEditing_ = false;
        SendScintilla(SCI_ENDUNDOACTION);
        SendScintilla(SCI_UNDO);
        UnmuteChangeNotices(appendNotices_);
    }
    appendBytes_ = std::string();
}

long TMemo::MuteChangeNotices()
{
    // For each edit QScintilla hands the accessibility layer the edited
    // text as a QString and counts the characters before it, and copies the
    // text once more for its change signal: several passes over megabytes
    // for each piece when a whole text goes in. The memo's own big edits go
    // without that notice, and the memo tells of them itself afterwards, in
    // pieces (see NoticeChange).
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    mutedLines_ = SendScintilla(SCI_GETLINECOUNT);
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    return mask;
}

void TMemo::UnmuteChangeNotices(long mask)
{
    mapValid_ = false;
    ++edits_;
    SendScintilla(SCI_SETMODEVENTMASK, mask);
    emit textChanged();
    if (SendScintilla(SCI_GETLINECOUNT) != mutedLines_) {
        emit linesChanged();
    }
}

void TMemo::NoticeChange(std::size_t position, std::string_view removed, std::string_view inserted)
{
    if (!QAccessible::isActive()) {
        return;
    }
    // In pieces, with the window's events handled between them, so a big
    // text does not hold the window while the notice goes out.
    bool first = true;
    const auto pieces = [&](std::string_view text, const auto& notice) {
        for (std::size_t done = 0; done < text.size(); done += kNoticePiece) {
            if (!std::exchange(first, false)) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            const std::string_view piece = text.substr(done, kNoticePiece);
            notice(done, QString::fromLatin1(piece.data(), static_cast<qsizetype>(piece.size())));
        }
    };
    // What was removed goes piece by piece from the same place.
    pieces(removed, [&](std::size_t, const QString& piece) {
        QAccessibleTextRemoveEvent event(this, static_cast<int>(position), piece);
        QAccessible::updateAccessibility(&event);
    });
    pieces(inserted, [&](std::size_t offset, const QString& piece) {
        QAccessibleTextInsertEvent event(this, static_cast<int>(position + offset), piece);
        QAccessible::updateAccessibility(&event);
    });
}

void TMemo::NoticeCaret()
{
    if (!QAccessible::isActive()) {
        return;
    }
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    if (caret != noticedCaret_) {
        noticedCaret_ = caret;
        QAccessibleTextCursorEvent event(this, static_cast<int>(caret));
        QAccessible::updateAccessibility(&event);
    }
    if (start != noticedSelection_.first || end != noticedSelection_.second) {
        noticedSelection_ = {start, end};
        QAccessibleTextSelectionEvent event(this, static_cast<int>(start), static_cast<int>(end));
        QAccessible::updateAccessibility(&event);
    }
}

void TMemo::changeEvent(QEvent* e)
{
    QsciScintilla::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        ApplyFont();
    }
}

void TMemo::keyPressEvent(QKeyEvent* e)
{
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    if (tab && (e->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        // QScintilla keeps the focus on Tab; a memo passes it on.
        QWidget::focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
        e->accept();
        return;
    }
    QsciScintilla::keyPressEvent(e);
}

void TMemo::resizeEvent(QResizeEvent* e)
{
    QsciScintilla::resizeEvent(e);
    ForgetLayout();
}

void TMemo::showEvent(QShowEvent* e)
{
    QsciScintilla::showEvent(e);
    ForgetLayout();
}

void TMemo::wheelEvent(QWheelEvent* e)
{
    // Ctrl with the wheel scrolls like the wheel alone instead of zooming.
    QsciScintillaBase::wheelEvent(e);
}

void TMemo::paintEvent(QPaintEvent* e)
{
    QsciScintilla::paintEvent(e);
    // Painting wraps the lines on screen at the memo's present width; from
    // now on measuring a line gives what the memo shows.
    if (widthChanged_ && !building_) {
        widthChanged_ = false;
        mapValid_ = false;
        map_.ForgetPieces();
    }
}

void TMemo::SuspendWrapFor(std::string_view text)
{
    // The editor wraps every line of a new text in slices while it is idle,
    // even when none of them can reach the width: a quarter of a second for
    // 819,200 short lines. When no line of the text can, nothing wraps, and
    // the editor's wrapping stays off until an edit makes a line that can.
    // Before the memo is first shown it has no width to go by.
    SetWrapSuspended(wrapping_ == Wrapping::Words && isVisible() && !measure_.AnyLineCanWrap(text));
}

void TMemo::ResumeWrapIfEditReaches(std::size_t position, std::size_t inserted)
{
    // The lines the edit touched, whole: an insertion may have made longer
    // lines, a removal may have joined two.
    const auto send = [this](unsigned int message, std::size_t w, long l = 0) {
        return SendScintilla(message, static_cast<unsigned long>(w), l);
    };
    const auto first = static_cast<std::size_t>(send(SCI_LINEFROMPOSITION, position));
    const auto last = static_cast<std::size_t>(send(SCI_LINEFROMPOSITION, position + inserted));
    const auto start = static_cast<std::size_t>(send(SCI_POSITIONFROMLINE, first));
    const auto end = static_cast<std::size_t>(send(SCI_GETLINEENDPOSITION, last));
    if (end <= start) {
        return;
    }
    const auto* bytes = reinterpret_cast<const char*>(send(SCI_GETRANGEPOINTER, start, static_cast<long>(end - start)));
    if (bytes == nullptr || measure_.AnyLineCanWrap(std::string_view(bytes, end - start))) {
        SetWrapSuspended(false);
    }
}

void TMemo::SetWrapSuspended(bool suspended)
{
    // Switching has the editor set its scroll bars to come and go, and the
    // width they leave changing again and again is no reason to switch back.
    if (suspended == wrapSuspended_ || switchingWrap_) {
        return;
    }
    wrapSuspended_ = suspended;
    switchingWrap_ = true;
    SendScintilla(SCI_SETWRAPMODE, static_cast<long>(suspended ? SC_WRAP_NONE : SC_WRAP_WHITESPACE));
    KeepScrollBars();
    switchingWrap_ = false;
    if (!suspended) {
        SendScintilla(SCI_SETXOFFSET, 0L);
        // The editor takes up its width again only when it paints: the line
        // view has it paint before it measures (see UpdateDisplayMap).
        mapValid_ = false;
        widthChanged_ = true;
    }
}

void TMemo::KeepScrollBars()
{
    // The scroll bars stay, so the width the text wraps at does not change
    // with the amount of text. The editor sets them to come and go whenever
    // its wrapping is switched, so they are set again after that.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(wrapping_ == Wrapping::Words ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

void TMemo::StyleTo(std::size_t end)
{
    // Every character gets a style of its own kind next to its neighbours:
    // style 0 at even positions, style 1 at odd ones, both drawn alike. The
    // editor measures a run of one style as a whole, through the toolkit's
    // text layout, at about a microsecond a byte, and keeps only short runs
    // in its cache; measured one character at a time each width comes from
    // the cache, and wrapping a line of megabytes takes a fraction of that.
    const auto start = static_cast<std::size_t>(SendScintilla(SCI_GETENDSTYLED));
    if (end <= start) {
        return;
    }
    std::string styles(end - start, '\0');
    for (std::size_t i = (start & 1) != 0 ? 0 : 1; i < styles.size(); i += 2) {
        styles[i] = 1;
    }
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(start));
    SendScintilla(SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.data());
}

void TMemo::ApplyFont()
{
    // The face the system really gives for the font, so the editor draws with
    // the very face the byte widths below are measured with.
    const QFont f = font();
    const QString face = QFontInfo(f).family();
    const QByteArray family = face.toUtf8();
    const double points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / logicalDpiY();
    SendScintilla(SCI_STYLESETFONT, static_cast<uintptr_t>(STYLE_DEFAULT), family.constData());
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, static_cast<unsigned long>(STYLE_DEFAULT),
        std::lround(points * static_cast<int>(SC_FONT_SIZE_MULTIPLIER)));
    SendScintilla(SCI_STYLESETWEIGHT, static_cast<unsigned long>(STYLE_DEFAULT), static_cast<long>(f.weight()));
    SendScintilla(SCI_STYLESETITALIC, static_cast<unsigned long>(STYLE_DEFAULT), static_cast<long>(f.italic()));
    SendScintilla(SCI_STYLECLEARALL);

    // The byte widths of the line view, from the very font the editor now
    // draws with.
    QFont drawn(f);
    drawn.setFamilies({face});
    drawn.setPointSizeF(points);
    measure_.MeasureFont(drawn);
    ForgetLayout();
}

void TMemo::ForgetLayout()
{
    // Only where lines wrap do the width and the font change the lines.
    if (wrapping_ == Wrapping::Words) {
        // Lines that could not reach the old width may reach the new one.
        SetWrapSuspended(false);
        mapValid_ = false;
        widthChanged_ = true;
        // Not under a map being made: it is dropped once it is done.
        if (building_) {
            layoutForgotten_ = true;
        } else {
            map_.ForgetPieces();
        }
    }
}

bool TMemo::MapIsCurrent() const
{
    // Every edit drops the map through the editor's change notification; the
    // length is compared as well, so the map is never used on a text of
    // another length even if a notification did not come through.
    return mapValid_ && static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH)) == map_.Text().size();
}

void TMemo::UpdateDisplayMap()
{
    // Lines that wrap are measured one by one, which takes long on a big
    // text: the work step runs between them. What it lets happen must not
    // spoil the map: a change of the text starts the map anew, a change of
    // the width or the font drops it once it is done.
    struct TextChanged {};
    for (;;) {
        // After a change of width or font the editor wraps at the new width
        // only once it paints; paint now so the map follows the present width.
        if (wrapping_ == Wrapping::Words && widthChanged_ && isVisible()) {
            viewport()->repaint();
        }
        // The text in one piece; it stays where it is until the next edit.
        const std::string_view text = TextView();
        const std::uint64_t edits = edits_;
        mapValid_ = false;
        building_ = true;
        layoutForgotten_ = false;
        try {
            // Over on every way out of the try, before any handler runs.
            const struct Building {
                bool& flag;
                ~Building() { flag = false; }
            } building{building_};
            if (wrapping_ == Wrapping::Words) {
                map_.Build(text, measure_.Widths(), measure_.WrapWidth(),
                    [this, text, edits](std::size_t docLine, std::size_t start, std::size_t end) {
                        // A line that can wrap while the editor's wrapping
                        // is off: wrapping comes back on, and the map is made
                        // anew at the width the editor then wraps at.
                        if (wrapSuspended_) {
                            SetWrapSuspended(false);
                            throw TextChanged();
                        }
                        // Laid out unstyled, the line would wrap otherwise
                        // than the editor shows it.
                        StyleTo(end);
                        auto pieces = measure_.Pieces(text.substr(start, end - start), docLine, start);
                        if (workStep_) {
                            workStep_();
                        }
                        if (edits_ != edits) {
                            throw TextChanged();
                        }
                        return pieces;
                    });
            } else {
                map_.Build(text);
            }
        } catch (const TextChanged&) {
            continue;
        }
        if (layoutForgotten_) {
            map_.ForgetPieces();
            return;
        }
        mapValid_ = true;
        return;
    }
}

DisplayLineMap::Range TMemo::DisplayRange(std::size_t j)
{
    if (!mapValid_) {
        UpdateDisplayMap();
    }
    return map_.LineRange(j);
}

} // namespace bytrow
