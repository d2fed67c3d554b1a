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
// the file lines, made step by step.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "conversions/LineText.h"
#include "conversions/SourceSplitting.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckTokens(text, SplitSourceText(text));

    const std::string textForm = TextForm(SplitFileLines(text));
    const LineList tokens = SplitSourceText(textForm);
    CheckTokens(textForm, tokens);
    FUZZ_REQUIRE(SourceTokensText(text) == TextForm(tokens));
    return 0;
}
