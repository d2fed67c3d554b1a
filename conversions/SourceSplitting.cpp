#include "conversions/SourceSplitting.h"

#include <algorithm>
#include <cassert>

#include "conversions/FileIo.h"
#include "conversions/LineText.h"

namespace bytrow {

namespace {

// What stands after the last space, less the line ends, blanks and control
// bytes (0x00 to 0x20) at its end: the last value, or nothing when it held
// no value at all.
std::string_view LastValue(std::string_view rest)
{
    while (!rest.empty() && static_cast<unsigned char>(rest.back()) <= 0x20)
        rest.remove_suffix(1);
    return rest;
}

// The size of `part` once every line end in it (CR LF, a lone CR, a lone LF)
// is written as CR LF, and with SpacesBreak every space too.
template <bool SpacesBreak>
std::size_t BrokenSize(std::string_view part)
{
    // A lone CR, a lone LF and a space each grow by one byte; a CR LF pair
    // stays as it is, so it takes back the two bytes its CR and LF added.
    std::size_t extra = 0;
    const std::size_t size = part.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = part[i];
        extra += static_cast<std::size_t>(c == '\r') + static_cast<std::size_t>(c == '\n');
        if constexpr (SpacesBreak)
            extra += static_cast<std::size_t>(c == ' ');
    }
    for (std::size_t i = 0; i + 1 < size; ++i)
        extra -= 2 * static_cast<std::size_t>(part[i] == '\r' && part[i + 1] == '\n');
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
        if (c == '\r') {
            *out++ = '\r';
            *out++ = '\n';
            if (in != end && *in == '\n')
                ++in;
        } else if (c == '\n' || (SpacesBreak && c == ' ')) {
            *out++ = '\r';
            *out++ = '\n';
        } else {
            *out++ = c;
        }
    }
    return out;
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
    const std::string_view rest = LastValue(std::string_view(start, static_cast<std::size_t>(end - start)));
    if (!rest.empty())
        tokens.emplace_back(rest);
    return tokens;
}

std::string SourceTokensText(std::string_view bytes)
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
    const std::string_view rest = LastValue(text.substr(restStart));

    std::size_t size = BrokenSize<true>(split);
    if (!rest.empty())
        size += BrokenSize<false>(rest) + 2;
    std::string tokensText(size, '\0');
    char* out = WriteBroken<true>(split, tokensText.data());
    if (!rest.empty()) {
        out = WriteBroken<false>(rest, out);
        *out++ = '\r';
        *out++ = '\n';
    }
    assert(out == tokensText.data() + tokensText.size());
    return tokensText;
}

std::string LoadSourceTokens(const std::string& name, const FileStep& step)
{
    ReadOptions options;
    options.untilNul = true;
    options.step = step;
    return SourceTokensText(ReadFileBytes(name, options));
}

} // namespace bytrow
