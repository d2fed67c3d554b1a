#include "conversions/SourceSplitting.h"

#include <algorithm>

#include "conversions/FileIo.h"
#include "conversions/LineText.h"
#include "conversions/SourceTokensWriter.h"
#include "system/ByteSearch.h"

namespace bytrow {

namespace {

// Room left after the text for the memo that takes it.
constexpr std::size_t RoomForEdits = std::size_t{1} << 16;

// Bytes of the input made into text between two steps.
constexpr std::size_t StepBytes = std::size_t{1} << 20;

// Hands `part` to `each` in pieces of StepBytes.
template <class Each>
void ForEachPiece(std::string_view part, Each each)
{
    for (std::size_t start = 0; start < part.size(); start += StepBytes)
        each(part.substr(start, StepBytes));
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
    // Their bytes are at most the text's.
    tokens.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1, text.size());
    // Tokens are short, so a plain scan beats searching for each space.
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* start = begin;
    for (const char* at = begin; at != end; ++at) {
        if (*at == ' ') {
            tokens.push_back(std::string_view(start, static_cast<std::size_t>(at - start)));
            start = at + 1;
        }
    }
    // What stands after the last space, less the line ends, blanks and
    // control bytes at its end: the last value, or nothing when it held none.
    const std::string_view rest = TrimmedEnd(std::string_view(start, static_cast<std::size_t>(end - start)));
    if (!rest.empty())
        tokens.push_back(rest);
    return tokens;
}

std::string SourceTokensText(std::string_view bytes, const Step& step)
{
    // The file lines hold nothing from the first NUL on. Their text form is
    // these bytes with every line end written as CR LF, and a CR LF after a
    // last line that has none; the writer makes the tokens' text form of
    // that, a piece at a time with the step between pieces: first the size,
    // then the text, written into memory taken a piece at a time too. A
    // little room over: the memo that takes the text takes its room too,
    // and the first edits there need not move it.
    const std::string_view text = bytes.substr(0, FindByte(bytes, '\0'));
    SourceTokensWriter writer;
    ForEachPiece(text, [&](std::string_view piece) {
        writer.Count(piece);
        if (step)
            step();
    });
    writer.Reserve(RoomForEdits, step);
    ForEachPiece(text, [&](std::string_view piece) {
        writer.Write(piece);
        if (step)
            step();
    });
    return writer.Finish();
}

std::string LoadSourceTokens(const std::string& name, const Step& step, const TextWritten& written)
{
    ReadOptions options;
    options.untilNul = true;
    options.step = step;
    // A file on a disk is read twice, a piece at a time: the first time to
    // learn the size of the text, the second to write it into room made for
    // it, so that neither the file's bytes nor a text outgrowing its room
    // take memory beside the text. A pipe or a device is read once, and its
    // text grows as it comes.
    SourceTokensWriter writer(written);
    bool reserved = false;
    ReadFilePieces(
        name, options,
        [&](int pass, int passes, std::string_view piece) {
            if (pass + 1 < passes) {
                writer.Count(piece);
                return;
            }
            if (passes > 1 && !reserved) {
                writer.Reserve(RoomForEdits, step);
                reserved = true;
            }
            writer.Write(piece);
        },
        2);
    return writer.Finish();
}

} // namespace bytrow
