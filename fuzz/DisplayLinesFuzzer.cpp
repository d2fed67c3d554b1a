// The memo line view: how a memo's text splits into the lines it displays
// (DisplayLineMap), for any text and any answers of the piece finder, which
// in the memo measures the editor.
//
// The input is five bytes of settings, then the text:
//   0  bit 0: the memo wraps; bit 1: the first line is made longer than a
//      displayed line is read (4,096 bytes); bit 2: the finder's answers are
//      spoilt (see below)
//   1  the wrap width
//   2  picks the widths of the byte values, 0 to 3 each
//   3  the finder puts a piece start every (this mod 16) + 1 bytes
//   4  how the finder's answers are spoilt, when they are
//
// Properties:
// - the lines of the text are found without the map: each ends at CR LF, a
//   lone CR or a lone LF, an empty last line does not count; without wrapping
//   the displayed lines are exactly these, each without its line break;
// - with wrapping, the finder is asked about exactly the lines whose widths
//   add up to the wrap width or more, each set of bytes once, at the right
//   place; such a line shows as the pieces the finder gave, up to the first
//   start that does not grow or leaves the line; the pieces joined give the
//   line back, and every other line shows whole;
// - a displayed line is cut to its first 4,096 bytes, one past the end reads
//   as empty, and reading a run of lines at once gives what reading them one
//   by one gives;
// - mapped again the same text asks the finder nothing and gives the same
//   lines; once the pieces are forgotten it asks again.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lineview/DisplayLineMap.h"
#include "FuzzCheck.h"
#include "conversions/LineList.h"

using namespace bytrow;

namespace {

constexpr std::size_t kSettings = 5;

struct Settings {
    bool wraps = false;
    bool longFirstLine = false;
    bool spoilt = false;
    std::size_t wrapWidth = 0;
    DisplayLineMap::ByteWidths widths{};
    std::size_t stride = 1;
    unsigned spoil = 0;
};

// A line of the text: where it starts and where it ends, less its line break.
struct TextLine {
    std::size_t start;
    std::size_t end;
};

std::vector<TextLine> TextLines(std::string_view text)
{
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\r', start), text.find('\n', start));
        if (end == std::string_view::npos) {
            lines.push_back({start, text.size()});
            break;
        }
        lines.push_back({start, end});
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// What the finder answers for a line of `length` bytes.
std::vector<std::uint32_t> Answer(const Settings& s, std::size_t length)
{
    std::vector<std::uint32_t> starts;
    for (std::size_t at = s.stride; at < length; at += s.stride) {
        starts.push_back(static_cast<std::uint32_t>(at));
    }
    if (s.spoilt) {
        const std::size_t place = (s.spoil >> 2) % (starts.size() + 1);
        std::uint32_t bad = 0;
        switch (s.spoil & 3) {
        case 0: bad = 0; break;                                             // no piece before it
        case 1: bad = static_cast<std::uint32_t>(length); break;            // at the line's end
        case 2: bad = place > 0 ? starts[place - 1] : 0; break;             // the start before again
        default: bad = static_cast<std::uint32_t>(length + s.spoil); break; // past the line
        }
        starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(place), bad);
    }
    return starts;
}

// The starts of the later pieces the map is to show for such an answer.
std::vector<std::size_t> TrustedStarts(const std::vector<std::uint32_t>& answer, std::size_t length)
{
    std::vector<std::size_t> kept;
    std::size_t previous = 0;
    for (const std::uint32_t at : answer) {
        if (at <= previous || at >= length) {
            break;
        }
        kept.push_back(at);
        previous = at;
    }
    return kept;
}

struct Call {
    std::size_t docLine;
    std::size_t start;
    std::size_t end;
    bool operator==(const Call&) const = default;
};

// The displayed lines expected, as ranges of the text, and the finder's calls
// expected when nothing was measured before.
void Expect(const Settings& s, std::string_view text, std::vector<DisplayLineMap::Range>& ranges,
    std::vector<Call>& calls)
{
    const std::vector<TextLine> lines = TextLines(text);
    std::set<std::string_view> measured;
    for (std::size_t d = 0; d < lines.size(); ++d) {
        const auto [start, end] = lines[d];
        const std::string_view content = text.substr(start, end - start);
        std::size_t width = 0;
        for (const char c : content) {
            width += s.widths[static_cast<unsigned char>(c)];
        }
        if (!s.wraps || width < s.wrapWidth) {
            ranges.emplace_back(start, end);
            continue;
        }
        if (measured.insert(content).second) {
            calls.push_back({d, start, end});
        }
        std::size_t pieceStart = start;
        for (const std::size_t at : TrustedStarts(Answer(s, content.size()), content.size())) {
            ranges.emplace_back(pieceStart, start + at);
            pieceStart = start + at;
        }
        ranges.emplace_back(pieceStart, end);
    }
}

void Map(DisplayLineMap& map, const Settings& s, std::string_view text, std::vector<Call>& calls)
{
    calls.clear();
    if (!s.wraps) {
        map.Build(text);
        return;
    }
    map.Build(text, s.widths, s.wrapWidth, [&](std::size_t docLine, std::size_t start, std::size_t end) {
        FUZZ_REQUIRE(start <= end && end <= text.size());
        calls.push_back({docLine, start, end});
        return Answer(s, end - start);
    });
}

void CheckLines(const DisplayLineMap& map, std::string_view text, const std::vector<DisplayLineMap::Range>& ranges)
{
    FUZZ_REQUIRE(map.Text().data() == text.data() && map.Text().size() == text.size());
    FUZZ_REQUIRE(map.Count() == ranges.size());
    for (std::size_t j = 0; j < ranges.size(); ++j) {
        FUZZ_REQUIRE(map.LineRange(j) == ranges[j]);
        const std::string_view line = map.Line(j);
        FUZZ_REQUIRE(line.data() == text.data() + ranges[j].first);
        FUZZ_REQUIRE(line.size() == std::min(ranges[j].second - ranges[j].first, DisplayLineMap::LineLimit));
        FUZZ_REQUIRE(line.find_first_of("\r\n") == std::string_view::npos);
    }
    FUZZ_REQUIRE(map.LineRange(ranges.size()) == DisplayLineMap::Range(0, 0));
    FUZZ_REQUIRE(map.Line(ranges.size()).empty());

    // A run of lines read at once, reaching one past the end, into strings
    // that held something before.
    const std::size_t first = ranges.size() / 2;
    LineList run(3, std::string(5000, 'x'));
    map.ReadLines(first, ranges.size() - first + 1, run);
    FUZZ_REQUIRE(run.size() == ranges.size() - first + 1);
    for (std::size_t i = 0; i < run.size(); ++i) {
        FUZZ_REQUIRE(run[i] == map.Line(first + i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kSettings) {
        return 0;
    }
    Settings s;
    s.wraps = (data[0] & 1) != 0;
    s.longFirstLine = (data[0] & 2) != 0;
    s.spoilt = (data[0] & 4) != 0;
    s.wrapWidth = data[1];
    for (unsigned b = 0; b < 256; ++b) {
        s.widths[b] = ((b * 7u) ^ data[2]) % 4;
    }
    s.stride = data[3] % 16 + 1;
    s.spoil = data[4];

    std::string text(reinterpret_cast<const char*>(data) + kSettings, size - kSettings);
    if (s.longFirstLine) {
        const char fill = text.empty() || text[0] == '\r' || text[0] == '\n' ? 'x' : text[0];
        text.insert(0, DisplayLineMap::LineLimit + 1, fill);
    }

    std::vector<DisplayLineMap::Range> ranges;
    std::vector<Call> expectedCalls;
    Expect(s, text, ranges, expectedCalls);

    DisplayLineMap map;
    std::vector<Call> calls;
    Map(map, s, text, calls);
    FUZZ_REQUIRE(calls == expectedCalls);
    CheckLines(map, text, ranges);

    // The same text once more, in another place: nothing to measure.
    const std::string again = text;
    Map(map, s, again, calls);
    FUZZ_REQUIRE(calls.empty());
    CheckLines(map, again, ranges);

    map.ForgetPieces();
    Map(map, s, text, calls);
    FUZZ_REQUIRE(calls == expectedCalls);
    CheckLines(map, text, ranges);
    return 0;
}
