#include "conversions/SourceTokensWriter.h"

#include <algorithm>
#include <utility>

#include "conversions/BigBuffer.h"
#include "conversions/LineBreak.h"
#include "conversions/LineText.h"
#include "system/ByteSearch.h"

namespace bytrow {

namespace {

// The size of `part` once every line break in it is written as CR LF, and
// with SpacesBreak every space too.
template <bool SpacesBreak>
std::size_t BrokenSize(std::string_view part)
{
    // A lone CR, a lone LF and a space each grow by one byte; a CR LF stays
    // as it is, so it takes back the two bytes its CR and LF added.
    std::size_t extra = 0;
    const std::size_t size = part.size();
    for (std::size_t i = 0; i < size; ++i) {
        extra += static_cast<std::size_t>(IsLineBreakByte(part[i]));
        if constexpr (SpacesBreak)
            extra += static_cast<std::size_t>(part[i] == ' ');
    }
    for (std::size_t i = 0; i + 1 < size; ++i)
        extra -= 2 * static_cast<std::size_t>(IsCrLf(part[i], part[i + 1]));
    return size + extra;
}

// Writes `part` as BrokenSize counts it and returns the end of what it wrote.
template <bool SpacesBreak>
char* WriteBroken(std::string_view part, char* out)
{
    const char* in = part.data();
    const char* const end = in + part.size();
    while (in != end) {
        const char c = *in++;
        if (IsLineBreakByte(c) || (SpacesBreak && c == ' ')) {
            *out++ = '\r';
            *out++ = '\n';
            if (in != end && IsCrLf(c, *in))
                ++in;
        } else {
            *out++ = c;
        }
    }
    return out;
}

// The piece up to its first NUL, and whether it held one: once one has come,
// nothing after it is wanted.
std::string_view UpToNul(std::string_view piece, bool& ended)
{
    if (ended)
        return {};
    const std::size_t nul = FindByte(piece, '\0');
    if (nul == std::string_view::npos)
        return piece;
    ended = true;
    return piece.substr(0, nul);
}

// How far the string's bytes run ahead of the text at most, beyond what the
// part being written needs.
constexpr std::size_t WrittenAhead = std::size_t{1} << 20;

} // namespace

SourceTokensWriter::SourceTokensWriter(TextWritten written) : written_(std::move(written))
{
}

void SourceTokensWriter::Hand(std::size_t end)
{
    if (!written_ || end <= handed_)
        return;
    written_(std::string_view(text_.data() + handed_, end - handed_));
    handed_ = end;
}

void SourceTokensWriter::Count(std::string_view piece)
{
    piece = UpToNul(piece, countEnded_);
    if (piece.empty())
        return;
    // Every space, as if a space followed the last value: Finish takes off
    // what that counts too many.
    counted_ += BrokenSize<true>(piece);
    if (countedCr_ && piece.front() == '\n')
        counted_ -= 2;
    countedCr_ = piece.back() == '\r';
}

void SourceTokensWriter::Reserve(std::size_t extra, const Step& step)
{
    // The two bytes of the CR LF after the last value.
    ReserveBig(text_, length_ + counted_ + 2 + extra, step);
}

template <bool SpacesBreak>
void SourceTokensWriter::WritePart(std::string_view part)
{
    if (part.empty())
        return;
    // Every byte of the part gives two at most. The string's bytes run a
    // little ahead of the text, into room already made, so the part is
    // written without being counted first (Finish cuts them back); only
    // where the room has not that much left, at the end of a room made for
    // the whole text, is the part counted, so the room is not outgrown.
    std::size_t most = length_ + 2 * part.size();
    if (text_.capacity() < most)
        most = length_ + BrokenSize<SpacesBreak>(part);
    if (text_.size() < most) {
        if (text_.capacity() < most)
            text_.reserve(std::max(most, 2 * text_.capacity()));
        text_.resize(std::min(text_.capacity(), std::max(most, length_ + WrittenAhead)));
    }
    length_ = static_cast<std::size_t>(WriteBroken<SpacesBreak>(part, text_.data() + length_) - text_.data());
}

void SourceTokensWriter::Write(std::string_view piece)
{
    piece = UpToNul(piece, ended_);
    if (piece.empty())
        return;
    // The LF of a CR LF whose CR ended the piece before: that CR was written
    // as the whole line break.
    if (wroteCr_ && piece.front() == '\n')
        piece.remove_prefix(1);
    if (piece.empty()) {
        wroteCr_ = false;
        return;
    }
    wroteCr_ = piece.back() == '\r';
    // Up to the last space every space ends a token, which gets a CR LF: so
    // each space turns into CR LF. After it, where no space is, what may be
    // the last value: written as it comes, with where its value ends.
    const std::size_t lastSpace = piece.rfind(' ');
    std::string_view after = piece;
    if (lastSpace != std::string_view::npos) {
        WritePart<true>(piece.substr(0, lastSpace + 1));
        after = piece.substr(lastSpace + 1);
        afterLastSpace_ = lastValueEnd_ = length_;
        // Up to there the text stays as it is written.
        Hand(afterLastSpace_);
    }
    // No part ends in the middle of a CR LF: the value's last byte is above
    // 0x20.
    const std::size_t valueEnd = TrimmedEnd(after).size();
    if (valueEnd > 0) {
        WritePart<false>(after.substr(0, valueEnd));
        lastValueEnd_ = length_;
    }
    WritePart<false>(after.substr(valueEnd));
}

std::string SourceTokensWriter::Finish()
{
    // The last value is kept even without a space after it: what stands
    // after the last space, less the line ends, blanks and control bytes
    // (0x00 to 0x20) at its end, becomes a token when anything remains.
    text_.resize(length_);
    if (lastValueEnd_ > afterLastSpace_) {
        text_.resize(lastValueEnd_);
        text_ += "\r\n";
    } else {
        text_.resize(afterLastSpace_);
    }
    Hand(text_.size());
    std::string text = std::move(text_);
    *this = SourceTokensWriter();
    return text;
}

} // namespace bytrow
