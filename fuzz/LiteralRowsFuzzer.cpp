// Building rows of C literals (BuildLiteralRows) from any lines.
//
// Properties:
// - n lines give n div 16 full rows, then one row of n mod 16 items when that
//   is not 0;
// - read back knowing the lines, every row is exactly its items in order, and
//   item i is "0x", line i less its leading and trailing bytes 0x00 to 0x20,
//   and ",": one item per line, nothing added, nothing lost.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "conversions/LineText.h"
#include "conversions/LiteralRows.h"

using namespace bytrow;

namespace {

constexpr std::size_t ItemsPerRow = 16;

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// The line without its blank ends, found without Trimmed so the check does not
// lean on the code it checks.
std::string_view Core(std::string_view line)
{
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first]))
        ++first;
    std::size_t end = line.size();
    while (end > first && IsBlank(line[end - 1]))
        --end;
    return line.substr(first, end - first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    LineList lines;
    while (!input.Empty())
        lines.push_back(input.TakeLine());

    const LineList rows = BuildLiteralRows(lines);
    FUZZ_REQUIRE(rows.size() == (lines.size() + ItemsPerRow - 1) / ItemsPerRow);

    std::size_t pos = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view row = rows[i / ItemsPerRow];
        if (i % ItemsPerRow == 0)
            pos = 0;
        const std::string_view core = Core(lines[i]);
        FUZZ_REQUIRE(row.compare(pos, 2, "0x") == 0);
        FUZZ_REQUIRE(row.compare(pos + 2, core.size(), core) == 0);
        FUZZ_REQUIRE(row.compare(pos + 2 + core.size(), 1, ",") == 0);
        pos += 2 + core.size() + 1;
        const bool lastOfRow = i % ItemsPerRow == ItemsPerRow - 1 || i + 1 == lines.size();
        if (lastOfRow)
            FUZZ_REQUIRE(pos == row.size());
    }
    return 0;
}
