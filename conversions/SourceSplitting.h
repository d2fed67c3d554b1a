#pragma once

#include <string>
#include <string_view>

#include "conversions/LineList.h"
#include "conversions/SourceTokensWriter.h"
#include "conversions/Step.h"

namespace bytrow {

// The file lines of a file (see SplitFileLines). Throws EFOpenError.
LineList LoadFileLines(const std::string& name);

// Two splitters of the same rule: SourceTokensText is the one the program
// runs ("load A.txt", through LoadSourceTokens, which hands the file's pieces
// to the same SourceTokensWriter as they are read), in one pass over the
// bytes; SplitSourceText, step by step over a text form, is the reference it
// is held to: the fuzz targets (fuzz/SourceTextFuzzer.cpp,
// FileLinesFuzzer.cpp) and the tests (SourceTokensTextTests.cpp) check that
// the first gives the text form of what the second gives, the bytes whole or
// cut into pieces anywhere.

// Splits a text at spaces into tokens. A space ends the token before it, so
// two spaces in a row give an empty token; every other byte, CR and LF
// included, stays inside its token. The last value is kept even without a
// space after it: what is left after the last space, less the line ends,
// blanks and control bytes (0x00 to 0x20) at its end, becomes a token when
// anything remains. So blank lines, tabs or an end-of-file byte after the last
// space add no token.
LineList SplitSourceText(std::string_view text);

// The text form of the tokens of the text form of the file lines of `bytes`:
// TextForm(SplitSourceText(TextForm(SplitFileLines(bytes)))), made without
// the line lists in between. A big text is made a piece at a time,
// with `step` run between pieces (it may throw to stop).
std::string SourceTokensText(std::string_view bytes, const Step& step = {});

// The whole "load A.txt" conversion: file lines of `name`, their text form,
// split into tokens, and the text form of the tokens: one token a line (see
// SourceTokensText). The file is read up to its first NUL only, a piece at a
// time (twice for a file on a disk: first to count the text, then to write it
// into room made for it once), with `step` run while it is read (see
// ReadFilePieces), so the text alone takes memory. The text is handed to
// `written` too as it is written (see SourceTokensWriter), all of it before
// the text is returned. Throws EFOpenError.
std::string LoadSourceTokens(const std::string& name, const Step& step = {}, const TextWritten& written = {});

} // namespace bytrow
