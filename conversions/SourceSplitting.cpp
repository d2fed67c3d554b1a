#include "conversions/SourceSplitting.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "conversions/BigBuffer.h"
#include "conversions/FileIo.h"
#include "conversions/LineBreak.h"
#include "conversions/LineText.h"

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

// Room left after the text for the memo that takes it.
constexpr std::size_t RoomForEdits = std::size_t{1} << 16;

// Bytes of the input made into text between two steps.
constexpr std::size_t StepBytes = std::size_t{1} << 20;

// Hands `part` to `each` in pieces of about StepBytes. A CR LF pair stays in
// one piece: a piece ends in a CR only where no LF follows it.
template <class Each>
void ForEachPiece(std::string_view part, Each each)
{
    std::size_t start = 0;
    while (start < part.size()) {
        std::size_t end = std::min(part.size(), start + StepBytes);
        if (end < part.size() && LineBreakLength(part, end - 1) == 2)
            ++end;
        each(part.substr(start, end - start));
        start = end;
    }
}

} // namespace

LineList LoadFileLines(const std::string& name)
{
    ReadOptions options;
    options.untilNul = true;
    return SplitFileLines(ReadFileBytes(name, options));
}

LineList SplitSourceText(std::string_view text)
{
    LineList tokens;
    // One token per space, and perhaps the last value after the last space.
    tokens.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1);
    // Tokens are short, so a plain scan beats searching for each space.
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* start = begin;
    for (const char* at = begin; at != end; ++at) {
        if (*at == ' ') {
            tokens.emplace_back(start, static_cast<std::size_t>(at - start));
            start = at + 1;
        }
    }
    // What stands after the last space, less the line ends, blanks and
    // control bytes at its end: the last value, or nothing when it held none.
    const std::string_view rest = TrimmedEnd(std::string_view(start, static_cast<std::size_t>(end - start)));
    if (!rest.empty())
        tokens.emplace_back(rest);
    return tokens;
}

std::string SourceTokensText(std::string_view bytes, const Step& step)
{
    // The file lines hold nothing from the first NUL on. Their text form is
    // these bytes with every line end written as CR LF, and a CR LF after a
    // last line that has none.
    const std::string_view text = bytes.substr(0, bytes.find('\0'));

    // Up to the last space, every space ends a token and every token gets a
    // CR LF in the text form: so each space turns into CR LF.
    const std::size_t lastSpace = text.rfind(' ');
    const std::size_t restStart = lastSpace == std::string_view::npos ? 0 : lastSpace + 1;
    const std::string_view split = text.substr(0, restStart);

    // After it stands the last value, kept when there is one.
    const std::string_view rest = TrimmedEnd(text.substr(restStart));

    // A big text is made a piece at a time, with the step between pieces:
    // first the size of each, then the text, written into memory taken a
    // piece at a time too.
    std::vector<std::size_t> sizes;
    std::size_t size = 0;
    const auto count = [&](std::size_t pieceSize) {
        sizes.push_back(pieceSize);
        size += pieceSize;
        if (step)
            step();
    };
    ForEachPiece(split, [&](std::string_view piece) { count(BrokenSize<true>(piece)); });
    ForEachPiece(rest, [&](std::string_view piece) { count(BrokenSize<false>(piece)); });
    if (!rest.empty())
        size += 2;

    // A little room over: the memo that takes the text takes its room too,
    // and the first edits there need not move it.
    std::string tokensText;
    ReserveBig(tokensText, size + RoomForEdits, step);
    std::size_t next = 0;
    const auto write = [&](std::string_view piece, auto writeBroken) {
        const std::size_t at = tokensText.size();
        tokensText.resize(at + sizes[next++]);
        [[maybe_unused]] const char* end = writeBroken(piece, tokensText.data() + at);
        assert(end == tokensText.data() + tokensText.size());
        if (step)
            step();
    };
    ForEachPiece(split, [&](std::string_view piece) { write(piece, WriteBroken<true>); });
    ForEachPiece(rest, [&](std::string_view piece) { write(piece, WriteBroken<false>); });
    if (!rest.empty())
        tokensText += "\r\n";
    assert(tokensText.size() == size);
    return tokensText;
}

std::string LoadSourceTokens(const std::string& name, const Step& step)
{
    ReadOptions options;
    options.untilNul = true;
    options.step = step;
    return SourceTokensText(ReadFileBytes(name, options), step);
}

} // namespace bytrow
