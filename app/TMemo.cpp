#include "TMemo.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QWheelEvent>

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

// A displayed line is read up to this many bytes.
constexpr std::size_t kLineLimit = 4096;

// The names the editor draws, in a box, for the control bytes 0x00 to 0x1F.
constexpr const char* kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
    "VT", "FF", "CR", "SO", "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC",
    "FS", "GS", "RS", "US"};

// Room the editor leaves around such a box.
constexpr double kControlPadding = 3;

} // namespace

TMemo::TMemo(Wrapping wrapping, QWidget* parent)
    : QsciScintilla(parent)
    , wrapping_(wrapping)
{
    // 8-bit text: every byte is one character, shown as Latin-1.
    SendScintilla(SCI_SETCODEPAGE, 0L);
    SendScintilla(SCI_SETEOLMODE, static_cast<long>(SC_EOL_CRLF));
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1L);

    // A memo, not a code editor.
    for (unsigned long margin = 0; margin < 5; ++margin) {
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
        SendScintilla(SCI_SETWRAPMODE, static_cast<long>(SC_WRAP_WORD));
        SendScintilla(SCI_SETHSCROLLBAR, 0L);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        SendScintilla(SCI_SETWRAPMODE, static_cast<long>(SC_WRAP_NONE));
        SendScintilla(SCI_SETSCROLLWIDTH, 1L);
        SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1L);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    // The scroll bars stay, so the width the text wraps at does not change
    // with the amount of text.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    ApplyFont();

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this](int, int type) {
        if (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) {
            mapValid_ = false;
        }
    });
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, &TMemo::ForgetLayout);
}

std::string TMemo::Text() const
{
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    if (length == 0) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return std::string(bytes, length);
}

void TMemo::SetText(std::string_view text)
{
    const long notices = MuteChangeNotices();
    // Replacing the whole text is not an edit to undo, and keeping the old
    // text for that would cost as much memory again.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    SendScintilla(SCI_CLEARALL);
    if (!text.empty()) {
        SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
    }
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    UnmuteChangeNotices(notices);
}

std::size_t TMemo::LineCount()
{
    if (!MapIsCurrent()) {
        UpdateDisplayMap();
    }
    return displayCount_;
}

std::string_view TMemo::Line(std::size_t j)
{
    const Range range = DisplayRange(j);
    if (range.first >= range.second) {
        return {};
    }
    return std::string_view(text_ + range.first, std::min(range.second - range.first, kLineLimit));
}

bytrow::LineList TMemo::Lines()
{
    bytrow::LineList lines;
    const std::size_t count = LineCount();
    lines.reserve(count);
    for (std::size_t j = 0; j < count; ++j) {
        lines.emplace_back(Line(j));
    }
    return lines;
}

void TMemo::AppendLines(const bytrow::LineList& lines)
{
    if (lines.empty()) {
        return;
    }
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    bool endsWithBreak = length == 0;
    if (!endsWithBreak) {
        const auto last = static_cast<char>(SendScintilla(SCI_GETCHARAT, length - 1));
        endsWithBreak = last == '\r' || last == '\n';
    }
    std::size_t total = 0;
    for (const auto& line : lines) {
        total += line.size() + 2;
    }
    std::string added;
    added.reserve(total);
    for (const auto& line : lines) {
        if (!endsWithBreak) {
            added += "\r\n";
        }
        added += line;
        if (endsWithBreak) {
            added += "\r\n";
        }
    }
    // One edit, so one undo step takes all the lines back.
    const long notices = MuteChangeNotices();
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(added.size()), added.data());
    UnmuteChangeNotices(notices);
}

void TMemo::SelectLine(std::size_t j)
{
    if (j >= LineCount()) {
        return;
    }
    const Range range = DisplayRange(j);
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

long TMemo::MuteChangeNotices()
{
    // For each edit QScintilla hands the accessibility layer the edited
    // text as a QString and counts the characters before it, and copies the
    // text once more for its change signal: several passes over megabytes
    // when a whole text goes in. Unless an assistive technology listens,
    // the memo's own big edits go without that notice, and the memo tells
    // of them itself afterwards.
    if (QAccessible::isActive()) {
        return -1;
    }
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    mutedLines_ = SendScintilla(SCI_GETLINECOUNT);
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    return mask;
}

void TMemo::UnmuteChangeNotices(long mask)
{
    mapValid_ = false;
    if (mask < 0) {
        return;
    }
    SendScintilla(SCI_SETMODEVENTMASK, mask);
    emit textChanged();
    if (SendScintilla(SCI_GETLINECOUNT) != mutedLines_) {
        emit linesChanged();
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
    if (widthChanged_) {
        widthChanged_ = false;
        mapValid_ = false;
        pieceCache_.clear();
    }
}

void TMemo::ApplyFont()
{
    const QFont f = font();
    const QByteArray family = f.family().toUtf8();
    const double points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / logicalDpiY();
    SendScintilla(SCI_STYLESETFONT, static_cast<uintptr_t>(STYLE_DEFAULT), family.constData());
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, static_cast<unsigned long>(STYLE_DEFAULT),
        std::lround(points * static_cast<int>(SC_FONT_SIZE_MULTIPLIER)));
    SendScintilla(SCI_STYLESETWEIGHT, static_cast<unsigned long>(STYLE_DEFAULT), static_cast<long>(f.weight()));
    SendScintilla(SCI_STYLESETITALIC, static_cast<unsigned long>(STYLE_DEFAULT), static_cast<long>(f.italic()));
    SendScintilla(SCI_STYLECLEARALL);

    // Widths a little above what each byte can take, measured with the font
    // the editor now draws with: a line whose bound stays below the wrap
    // width cannot wrap and is not laid out.
    QFont drawn(f);
    drawn.setPointSizeF(points);
    const QFontMetricsF metrics(drawn);
    const double space = metrics.horizontalAdvance(QChar(' '));
    const double wide = std::max(metrics.horizontalAdvance(QChar('W')), metrics.horizontalAdvance(QChar('M')));
    const auto tabWidth = static_cast<double>(SendScintilla(SCI_GETTABWIDTH));
    for (int b = 0; b < 256; ++b) {
        double width = metrics.horizontalAdvance(QChar(b));
        if (b == '\t') {
            width = tabWidth * space;
        } else if (b < 0x20) {
            width = metrics.horizontalAdvance(QString::fromLatin1(kControlNames[b])) + kControlPadding;
        } else if (b >= 0x7F && b < 0xA0) {
            // DEL shows as a named box, the C1 controls as whatever the font
            // has for them: allow for a box of four wide letters.
            width = std::max(width, 4 * wide + kControlPadding);
        }
        byteWidth_[b] = static_cast<unsigned>(std::ceil(width)) + 2;
    }
    ForgetLayout();
}

void TMemo::ForgetLayout()
{
    // Only where lines wrap do the width and the font change the lines.
    if (wrapping_ == Wrapping::Words) {
        mapValid_ = false;
        widthChanged_ = true;
        pieceCache_.clear();
    }
}

bool TMemo::MapIsCurrent() const
{
    // Every edit drops the map through the editor's change notification; the
    // length is compared as well, so the map is never used on a text of
    // another length even if a notification did not come through.
    return mapValid_ && static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH)) == length_;
}

void TMemo::UpdateDisplayMap()
{
    // After a change of width or font the editor wraps at the new width only
    // once it paints; paint now so the map follows the present width.
    if (wrapping_ == Wrapping::Words && widthChanged_ && isVisible()) {
        viewport()->repaint();
    }
    lineStarts_.clear();
    wrapped_.clear();
    starts_.clear();
    // Lines measured for the last map are looked up before measuring again,
    // so an edit costs new measuring only for the lines it touched. The
    // cache then keeps just the lines of this text.
    PieceCache measured;
    measured.swap(pieceCache_);

    // The text in one piece; it stays where it is until the next edit.
    length_ = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    text_ = length_ == 0 ? "" : reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));

    // The editor ends a line at CR LF, at a lone CR and at a lone LF.
    const bool wraps = wrapping_ == Wrapping::Words;
    const std::size_t limit = WrapWidth();
    std::size_t lineStart = 0;
    std::size_t width = 0;
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < length_; ++i) {
        const auto byte = static_cast<unsigned char>(text_[i]);
        if (byte != '\r' && byte != '\n') {
            width += byteWidth_[byte];
            continue;
        }
        if (wraps && width >= limit) {
            MapWrappedLine(lineStarts_.size() - 1, lineStart, i, measured);
        }
        if (byte == '\r' && i + 1 < length_ && text_[i + 1] == '\n') {
            ++i;
        }
        lineStart = i + 1;
        width = 0;
        lineStarts_.push_back(static_cast<std::uint32_t>(lineStart));
    }
    // The last line counts unless it is empty.
    std::size_t docLines = lineStarts_.size() - 1;
    if (lineStart < length_) {
        if (wraps && width >= limit) {
            MapWrappedLine(docLines, lineStart, length_, measured);
        }
        ++docLines;
        lineStarts_.push_back(static_cast<std::uint32_t>(length_));
    }
    std::size_t extra = 0;
    for (const WrappedLine& line : wrapped_) {
        extra += line.pieces - 1;
    }
    displayCount_ = docLines + extra;
    mapValid_ = true;
}

std::size_t TMemo::WrapWidth() const
{
    long width = viewport()->width() - SendScintilla(SCI_GETMARGINLEFT) - SendScintilla(SCI_GETMARGINRIGHT);
    for (unsigned long margin = 0; margin < 5; ++margin) {
        width -= SendScintilla(SCI_GETMARGINWIDTHN, margin);
    }
    return static_cast<std::size_t>(std::max(width - 2, 1L));
}

void TMemo::MapWrappedLine(std::size_t docLine, std::size_t start, std::size_t end, PieceCache& measured)
{
    const std::string_view content(text_ + start, end - start);
    auto known = pieceCache_.find(content);
    if (known == pieceCache_.end()) {
        const auto earlier = measured.find(content);
        std::vector<std::uint32_t> pieces = earlier != measured.end() ? std::move(earlier->second)
                                                                      : MeasurePieces(docLine, start, end);
        known = pieceCache_.emplace(std::string(content), std::move(pieces)).first;
    }
    const std::vector<std::uint32_t>& later = known->second;
    if (later.empty()) {
        return;
    }
    std::size_t extraBefore = 0;
    if (!wrapped_.empty()) {
        const WrappedLine& last = wrapped_.back();
        extraBefore = last.firstDisplay - last.docLine + last.pieces - 1;
    }
    wrapped_.push_back(WrappedLine{docLine, docLine + extraBefore, later.size() + 1, starts_.size()});
    for (const std::uint32_t offset : later) {
        starts_.push_back(start + offset);
    }
}

std::vector<std::uint32_t> TMemo::MeasurePieces(std::size_t docLine, std::size_t start, std::size_t end) const
{
    std::vector<std::uint32_t> later;
    const long pieces = SendScintilla(SCI_WRAPCOUNT, docLine);
    if (pieces <= 1) {
        return later;
    }

    // The piece a position shows in, from how far below the line's first
    // row the editor puts it. Only differences within this one line are
    // used, so the heights of other lines, which the editor may not have
    // worked out yet, do not matter.
    const long top = SendScintilla(SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(start));
    const long height = std::max(1L, SendScintilla(SCI_TEXTHEIGHT, docLine));
    const auto pieceAt = [&](std::size_t position) {
        const long y = SendScintilla(SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(position));
        return static_cast<std::size_t>(std::max(0L, (y - top) / height));
    };

    // Each piece starts at the first position shown in it: search forward
    // from the previous start in growing steps, then halve back.
    std::size_t previous = start;
    std::size_t step = 1;
    for (auto piece = static_cast<std::size_t>(1); piece < static_cast<std::size_t>(pieces); ++piece) {
        std::size_t low = previous;
        std::size_t high = std::min(end, low + step);
        while (high < end && pieceAt(high) < piece) {
            low = high;
            step *= 2;
            high = std::min(end, low + step);
        }
        if (pieceAt(high) < piece) {
            break; // fewer pieces than counted: keep those found
        }
        while (high - low > 1) {
            const std::size_t middle = low + (high - low) / 2;
            (pieceAt(middle) < piece ? low : high) = middle;
        }
        later.push_back(static_cast<std::uint32_t>(high - start));
        step = std::max<std::size_t>(1, (high - previous) / 2);
        previous = high;
    }
    return later;
}

TMemo::Range TMemo::DisplayRange(std::size_t j)
{
    if (!MapIsCurrent()) {
        UpdateDisplayMap();
    }
    if (j >= displayCount_) {
        return {0, 0};
    }
    // The last wrapped line whose first piece is at or before line j.
    const auto after = std::upper_bound(wrapped_.begin(), wrapped_.end(), j,
        [](std::size_t display, const WrappedLine& line) { return display < line.firstDisplay; });
    if (after == wrapped_.begin()) {
        return DocLineRange(j);
    }
    const WrappedLine& line = *(after - 1);
    const std::size_t piece = j - line.firstDisplay;
    if (piece >= line.pieces) {
        return DocLineRange(line.docLine + 1 + (piece - line.pieces));
    }
    Range range = DocLineRange(line.docLine);
    if (piece + 1 < line.pieces) {
        range.second = starts_[line.firstStart + piece];
    }
    if (piece > 0) {
        range.first = starts_[line.firstStart + piece - 1];
    }
    return range;
}

TMemo::Range TMemo::DocLineRange(std::size_t docLine) const
{
    const std::size_t start = lineStarts_[docLine];
    std::size_t end = lineStarts_[docLine + 1];
    // Less the line break: CR LF, LF or CR.
    if (end > start && text_[end - 1] == '\n') {
        --end;
        if (end > start && text_[end - 1] == '\r') {
            --end;
        }
    } else if (end > start && text_[end - 1] == '\r') {
        --end;
    }
    return {start, end};
}
