// Building the byte image (BuildByteImage) with the hexadecimal rule.
//
// The first byte picks one of two ways to read the rest of the input:
// - written values: a list of 32-bit values is written as hexadecimal lines
//   (either case per digit, any number of leading zeros, blank lines of bytes
//   0x00 to 0x20 between them), and the image must be exactly the low bytes of
//   the values, with the callback run once per byte. One line may be spoiled,
//   by a byte that is not a hexadecimal digit or by a ninth significant digit;
//   then the run must fail on that line.
// - any lines: every line is judged by a plain reading of the rule (blank:
//   skipped; only hexadecimal digits with at most 8 significant ones: the value
//   of its last two digits; anything else: failure) and the image or the
//   failure must match.
// A failure must be EConvertError with "'$<line>' is not a valid integer value"
// and the index of the line, after exactly the callbacks of the bytes before it.
// The same lines are converted again read as spans of a text that holds them
// one after the other (as Memo1's lines are read), up to 1 to 8 lines a span
// as the first byte says, with the same result.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "conversions/ByteImage.h"
#include "conversions/EConvertError.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "conversions/LineList.h"
#include "tests/conversions/SpanLineSource.h"

using namespace bytrow;

namespace {

struct Failure {
    std::size_t line;
};

// What a run must give: the bytes, or a failure after those bytes.
struct Expected {
    std::string bytes;
    std::optional<Failure> failure;
};

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

unsigned DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return static_cast<unsigned>(c - 'A' + 10);
}

bool IsBlankLine(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

// `value` in hexadecimal without leading zeros ("0" for 0), each letter in
// lower case where its bit in `lowerMask` is set.
std::string HexDigits(std::uint32_t value, unsigned lowerMask)
{
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if ((lowerMask >> (i % 8)) & 1u)
            digits[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(digits[i])));
    }
    return digits;
}

void ReadWrittenValues(FuzzInput& input, LineList& lines, Expected& expected)
{
    while (!input.Empty()) {
        const std::uint8_t op = input.TakeByte();
        if ((op & 3) == 0) {
            std::string blank;
            for (unsigned n = input.TakeUpTo(3); n > 0; --n)
                blank += static_cast<char>(input.TakeUpTo(0x20));
            lines.push_back(blank);
            continue;
        }
        std::uint32_t value = input.TakeByte();
        for (unsigned high = (op >> 2) & 3; high > 0; --high)
            value = (value << 8) | input.TakeByte();
        const std::string zeros(input.TakeUpTo(12), '0');
        const unsigned lowerMask = input.TakeByte();
        std::string line = zeros + HexDigits(value, lowerMask);

        if ((op & 0x80) != 0 && !expected.failure) {
            if ((op & 0x40) != 0) {
                // A ninth significant digit, whatever the zeros before it.
                const char extra = "123456789abcdefABCDEF"[input.TakeUpTo(20)];
                line = zeros + extra + HexDigits(value | 0x10000000u, lowerMask);
            } else {
                // A byte that is no hexadecimal digit, blanks and signs included.
                char bad = static_cast<char>(input.TakeByte());
                if (IsHexDigit(bad))
                    bad = " \t-+xXhH$"[DigitValue(bad) % 9];
                line.insert(input.TakeUpTo(static_cast<unsigned>(line.size())), 1, bad);
            }
            expected.failure = Failure{lines.size()};
        } else {
            FUZZ_REQUIRE(HexValue(line) == value);
            if (!expected.failure)
                expected.bytes += static_cast<char>(value & 0xFF);
        }
        lines.push_back(line);
    }
}

void ReadAnyLines(FuzzInput& input, LineList& lines, Expected& expected)
{
    while (!input.Empty())
        lines.push_back(input.TakeLine());
    for (std::size_t j = 0; j < lines.size() && !expected.failure; ++j) {
        const std::string_view line = lines[j];
        if (IsBlankLine(line))
            continue;
        const bool digitsOnly = std::all_of(line.begin(), line.end(), IsHexDigit);
        const std::size_t firstSignificant = line.find_first_not_of('0');
        const std::size_t significant = firstSignificant == std::string_view::npos ? 0 : line.size() - firstSignificant;
        if (!digitsOnly || significant > 8) {
            expected.failure = Failure{j};
            break;
        }
        unsigned low = DigitValue(line.back());
        if (line.size() >= 2)
            low += 16 * DigitValue(line[line.size() - 2]);
        expected.bytes += static_cast<char>(low);
    }
}

// The image of the lines by `build`, against what is expected of them.
template <class Build>
void CheckImage(const LineList& lines, const Expected& expected, Build build)
{
    std::size_t callbacks = 0;
    try {
        const std::string bytes = build([&] { ++callbacks; });
        FUZZ_REQUIRE(!expected.failure);
        FUZZ_REQUIRE(bytes == expected.bytes);
    } catch (const EConvertError& e) {
        FUZZ_REQUIRE(expected.failure.has_value());
        const std::size_t j = expected.failure->line;
        FUZZ_REQUIRE(e.Line() == j);
        FUZZ_REQUIRE(e.Message() == "'$" + std::string(lines[j]) + "' is not a valid integer value");
    }
    FUZZ_REQUIRE(callbacks == expected.bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    LineList lines;
    Expected expected;
    const std::uint8_t way = input.TakeByte();
    if ((way & 1) == 0)
        ReadWrittenValues(input, lines, expected);
    else
        ReadAnyLines(input, lines, expected);

    CheckImage(lines, expected, [&lines](const PacedStep& step) { return BuildByteImage(lines, step); });
    test::SpanLineSource spans(lines, 1 + ((way >> 1) & 7));
    CheckImage(lines, expected, [&spans](const PacedStep& step) { return BuildByteImage(spans, step); });
    return 0;
}
