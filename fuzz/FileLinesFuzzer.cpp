// The loading of "a.txt" into file lines, for any bytes a file may hold.
//
// Properties:
// - no line holds CR, LF or NUL;
// - the text form of the lines, split again, gives the same lines;
// - the lines joined are exactly the bytes before the first NUL less their
//   CR and LF bytes, and there is one line per line end (CR LF, lone CR, lone
//   LF) plus one for a last line without a line end;
// - written to a file and loaded back, the bytes give the same lines, and the
//   whole "load A.txt" conversion of the file gives the memo text of those
//   lines (the text form of the tokens of their text form).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

#include "conversions/FileIo.h"
#include "FuzzCheck.h"
#include "conversions/LineText.h"
#include "conversions/SourceSplitting.h"

using namespace bytrow;

namespace {

// A file of this process in $TMPDIR (the run script points it at a scratch
// directory), removed when the process ends normally.
const std::string& ScratchFile()
{
    static const std::string name = [] {
        const char* dir = std::getenv("TMPDIR");
        std::string path = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
        path += "/bytrow-fuzz-a-" + std::to_string(::getpid()) + ".txt";
        return path;
    }();
    static const bool removeAtExit = [] {
        std::atexit([] { ::unlink(ScratchFile().c_str()); });
        return true;
    }();
    (void)removeAtExit;
    return name;
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const LineList lines = SplitFileLines(bytes);

    std::string joined;
    for (const auto& line : lines) {
        FUZZ_REQUIRE(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        joined += line;
    }

    FUZZ_REQUIRE(SplitFileLines(TextForm(lines)) == lines);

    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    std::string kept;
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            ++lineEnds;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            ++lineEnds;
        } else {
            kept += text[i];
        }
    }
    FUZZ_REQUIRE(joined == kept);
    const bool openLastLine = !text.empty() && !IsLineEnd(text.back());
    FUZZ_REQUIRE(lines.size() == lineEnds + (openLastLine ? 1 : 0));

    WriteFileBytes(ScratchFile(), bytes);
    FUZZ_REQUIRE(ReadFileBytes(ScratchFile()) == bytes);
    FUZZ_REQUIRE(LoadFileLines(ScratchFile()) == lines);
    // Read a piece at a time, twice, up to the first NUL.
    std::string read[2];
    ReadOptions untilNul;
    untilNul.untilNul = true;
    FUZZ_REQUIRE(ReadFilePieces(
                     ScratchFile(),
                     untilNul,
                     [&read](int pass, int, std::string_view piece) { read[pass] += piece; },
                     2)
        == 2);
    FUZZ_REQUIRE(read[0] == text && read[1] == text);
    FUZZ_REQUIRE(LoadSourceTokens(ScratchFile()) == TextForm(SplitSourceText(TextForm(lines))));
    return 0;
}
