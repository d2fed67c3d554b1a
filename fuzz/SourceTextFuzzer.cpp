// Splitting a text at spaces into tokens (SplitSourceText), for any text and
// for the text form of any file's lines, which is what "load A.txt" splits.
//
// The tokens are fixed by the text through these properties:
// - no token holds a space;
// - the text is the tokens joined with single spaces, then either a space or
//   nothing, then only bytes 0x00 to 0x20 (line ends, blanks, control bytes);
// - when no space follows the last token (the last value kept without a space
//   after it), that token is not empty and does not end with a byte 0x00 to
//   0x20: what stands after a value and holds no value is left out.
// And for the bytes of a file, the memo text that "load A.txt" makes in one
// pass (SourceTokensText) is the text form of the tokens of the text form of
// the file lines, made step by step; and so is the text the writer under it
// makes of the same bytes cut into pieces anywhere, as a file read a piece at
// a time comes (the cuts drawn from the input itself, so a replay cuts alike),
// with its room counted first and without, the runs it hands on as it
// writes joining to that text.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "conversions/LineText.h"
#include "conversions/SourceSplitting.h"
#include "conversions/SourceTokensWriter.h"

using namespace bytrow;

namespace {

bool IsBlankByte(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

void CheckTokens(std::string_view text, const LineList& tokens)
{
    std::string joined;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        FUZZ_REQUIRE(tokens[i].find(' ') == std::string::npos);
        if (i > 0)
            joined += ' ';
        joined += tokens[i];
    }
    FUZZ_REQUIRE(text.substr(0, joined.size()) == joined);

    std::string_view rest = text.substr(joined.size());
    const bool spaceAfterLast = !rest.empty() && rest.front() == ' ';
    if (spaceAfterLast) {
        // No token at all means no space in the text.
        FUZZ_REQUIRE(!tokens.empty());
        rest.remove_prefix(1);
    }
    FUZZ_REQUIRE(std::all_of(rest.begin(), rest.end(), IsBlankByte));
    if (!spaceAfterLast && !tokens.empty()) {
        FUZZ_REQUIRE(!tokens.back().empty());
        FUZZ_REQUIRE(!IsBlankByte(tokens.back().back()));
    }
}

// The input cut into pieces of 0 to 16 bytes, their lengths drawn from a
// generator seeded with the input's bytes.
std::vector<std::string_view> Pieces(std::string_view text)
{
    std::uint64_t state = 14695981039346656037u;
    for (const char c : text)
        state = (state ^ static_cast<unsigned char>(c)) * 1099511628211u;
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0; at < text.size();) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const std::size_t length = static_cast<std::size_t>(state >> 59);
        pieces.push_back(text.substr(at, length));
        at += pieces.back().size();
    }
    return pieces;
}

// The text the writer makes of the pieces; the runs it hands on as it
// writes (what the load's line index reads) are that text, in order.
std::string Written(const std::vector<std::string_view>& pieces, bool counted)
{
    std::string runs;
    SourceTokensWriter writer([&runs](std::string_view run) { runs += run; });
    if (counted) {
        for (const std::string_view piece : pieces)
            writer.Count(piece);
        writer.Reserve(0);
    }
    for (const std::string_view piece : pieces)
        writer.Write(piece);
    std::string text = writer.Finish();
    FUZZ_REQUIRE(runs == text);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckTokens(text, SplitSourceText(text));

    const std::string textForm = TextForm(SplitFileLines(text));
    const LineList tokens = SplitSourceText(textForm);
    CheckTokens(textForm, tokens);
    const std::string tokensText = TextForm(tokens);
    FUZZ_REQUIRE(SourceTokensText(text) == tokensText);
    const std::vector<std::string_view> pieces = Pieces(text);
    FUZZ_REQUIRE(Written(pieces, false) == tokensText);
    FUZZ_REQUIRE(Written(pieces, true) == tokensText);
    return 0;
}
