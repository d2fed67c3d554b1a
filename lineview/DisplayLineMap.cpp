/*
 * Scans a text once to record where its lines start, asks the piece finder about lines wide enough
 * to wrap, and then answers which bytes a displayed line covers. Unwrapped lines cost only an
 * entry in lineStarts_; wrapped_ and starts_ describe the wrapped ones, so a lookup is a binary
 * search over those plus some arithmetic. Both Build overloads fill these tables through Map, and
 * reads return nothing until it has finished. The cache only saves measuring during Map; lookups
 * never use it.
 */
#include "lineview/DisplayLineMap.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace bytrow {

namespace {

// A line whose bytes' widths add up to `width` can wrap at `wrapWidth`.
bool CanReach(std::size_t width, std::size_t wrapWidth)
{
    return width >= wrapWidth;
}

} // namespace

// Stops at the first byte whose running width reaches the limit. Widths are unsigned, so the sum
// never shrinks within a line and checking early gives the same answer as checking at its end.
bool DisplayLineMap::AnyLineCanWrap(std::string_view text, const ByteWidths& widths, std::size_t wrapWidth)
{
    std::size_t width = 0;
    for (const char c : text) {
        // A plain char may be signed, and a byte of 0x80 or more would then index the table with a
        // negative number.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r' || byte == '\n') {
            width = 0;
        } else if (CanReach(width += widths[byte], wrapWidth)) {
            return true;
        }
    }
    return false;
}

void DisplayLineMap::Build(std::string_view text)
{
    Map(text, nullptr, 0, nullptr);
}

void DisplayLineMap::Build(std::string_view text, const ByteWidths& widths, std::size_t wrapWidth,
    const PieceFinder& findPieces)
{
    Map(text, &widths, wrapWidth, &findPieces);
}

void DisplayLineMap::ForgetPieces()
{
    pieceCache_.clear();
}

void DisplayLineMap::Map(std::string_view text, const ByteWidths* widths, std::size_t wrapWidth,
    const PieceFinder* findPieces)
{
    // Line starts are stored in 32 bits. Checking before anything is changed leaves the previous
    // map usable when this throws.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("A memo's text of 4 GB or more cannot be shown as lines");
    }
    // Nothing is displayed until the map is whole, should measuring fail.
    displayCount_ = 0;
    lineStarts_.clear();
    wrapped_.clear();
    starts_.clear();
    // Lines measured for the last map are looked up before measuring again,
    // so an edit costs new measuring only for the lines it touched. The
    // cache then keeps just the lines of this text.
    PieceCache measured;
    // The old cache lives on only in this local, so entries not claimed during this run are
    // dropped with it. Mapping without wrapping claims none and so empties the cache.
    measured.swap(pieceCache_);

    text_ = text;
    const char* const bytes = text.data();
    const std::size_t length = text.size();
    const bool wraps = widths != nullptr && findPieces != nullptr;
    std::size_t lineStart = 0;
    std::size_t width = 0;
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte != '\r' && byte != '\n') {
            if (wraps) {
                width += (*widths)[byte];
            }
            continue;
        }
        if (wraps && CanReach(width, wrapWidth)) {
            // The current line's start is already the last entry of lineStarts_, hence size - 1 as
            // its number.
            MapWrappedLine(lineStarts_.size() - 1, lineStart, i, *findPieces, measured);
        }
        // CR LF is one break; without this skip the LF would add an empty line.
        if (byte == '\r' && i + 1 < length && bytes[i + 1] == '\n') {
            ++i;
        }
        lineStart = i + 1;
        width = 0;
        lineStarts_.push_back(static_cast<std::uint32_t>(lineStart));
    }
    // The last line counts unless it is empty.
    std::size_t docLines = lineStarts_.size() - 1;
    // "a\nb" reaches this with starts {0, 2} and gains the closing 3, giving two lines. "a\n" ends
    // with {0, 2}, where the 2 already closes its only line. Either way lineStarts_ holds one
    // entry more than there are lines, which DocLineRange relies on.
    if (lineStart < length) {
        if (wraps && CanReach(width, wrapWidth)) {
            MapWrappedLine(docLines, lineStart, length, *findPieces, measured);
        }
        ++docLines;
        lineStarts_.push_back(static_cast<std::uint32_t>(length));
    }
    displayCount_ = docLines + WrappedExtra();
}

void DisplayLineMap::MapWrappedLine(std::size_t docLine, std::size_t start, std::size_t end,
    const PieceFinder& findPieces, PieceCache& measured)
{
    const std::string_view content = text_.substr(start, end - start);
    auto known = pieceCache_.find(content);
    if (known == pieceCache_.end()) {
        std::vector<std::uint32_t> later;
        const auto earlier = measured.find(content);
        if (earlier != measured.end()) {
            // Moving the offsets out is fine even if the same line occurs again, as the repeat is
            // found in pieceCache_ first.
            later = std::move(earlier->second);
        } else {
            later = findPieces(docLine, start, end);
            // Only pieces that each hold at least one byte of the line.
            std::size_t previous = 0;
            std::size_t kept = 0;
            // For a line of 10 bytes, offsets {4, 4, 8} are cut to {4}. An offset of 0 is refused
            // too, since it would leave the first piece empty.
            while (kept < later.size() && later[kept] > previous && later[kept] < content.size()) {
                previous = later[kept++];
            }
            later.resize(kept);
        }
        known = pieceCache_.emplace(std::string(content), std::move(later)).first;
    }
    const std::vector<std::uint32_t>& later = known->second;
    // The empty result stays cached, so the line is not measured again, but wrapped_ holds only
    // lines of two or more pieces.
    if (later.empty()) {
        return;
    }
    // WrappedExtra is read before this line is added, so it counts only the lines above. Lines
    // arrive in text order, which keeps wrapped_ sorted by firstDisplay for the search in
    // LineRange.
    wrapped_.push_back(WrappedLine{docLine, docLine + WrappedExtra(), later.size() + 1, starts_.size()});
    for (const std::uint32_t offset : later) {
        // Cached offsets are relative so that equal lines anywhere can share them; starts_ holds
        // places in the whole text.
        starts_.push_back(start + offset);
    }
}

std::size_t DisplayLineMap::WrappedExtra() const
{
    if (wrapped_.empty()) {
        return 0;
    }
    const WrappedLine& last = wrapped_.back();
    return last.firstDisplay - last.docLine + last.pieces - 1;
}

DisplayLineMap::Range DisplayLineMap::LineRange(std::size_t j) const
{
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
        // starts_ leaves out the first piece, so the entry at index `piece` is where the next
        // piece starts and this one ends. The last piece keeps the end of the line, without its
        // break.
        range.second = starts_[line.firstStart + piece];
    }
    if (piece > 0) {
        range.first = starts_[line.firstStart + piece - 1];
    }
    return range;
}

std::string_view DisplayLineMap::Line(std::size_t j) const
{
    const Range range = LineRange(j);
    return text_.substr(range.first, std::min(range.second - range.first, LineLimit));
}

void DisplayLineMap::ReadLines(std::size_t first, std::size_t count, LineList& lines) const
{
    lines.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Requests may run past the last displayed line; those entries become empty strings.
        lines[i].assign(Line(first + i));
    }
}

DisplayLineMap::Range DisplayLineMap::DocLineRange(std::size_t docLine) const
{
    const std::size_t start = lineStarts_[docLine];
    std::size_t end = lineStarts_[docLine + 1];
    // Less the line break: CR LF, LF or CR.
    if (end > start && text_[end - 1] == '\n') {
        --end;
        // The check against start keeps an empty line at the very beginning of the text from
        // reading before its first byte.
        if (end > start && text_[end - 1] == '\r') {
            --end;
        }
    } else if (end > start && text_[end - 1] == '\r') {
        --end;
    }
    return {start, end};
}

} // namespace bytrow
