#include "conversions/ByteImage.h"

#include <algorithm>
#include <array>

#include "conversions/BigBuffer.h"
#include "conversions/EConvertError.h"
#include "conversions/FileIo.h"
#include "conversions/LineBreak.h"
#include "conversions/LineSource.h"
#include "conversions/LineText.h"

namespace bytrow {

namespace {

// 0-15 for a hexadecimal digit, 0xFF for any other byte.
constexpr auto DigitTable = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(0xFF);
    for (int c = '0'; c <= '9'; ++c)
        table[c] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) {
        table[c] = static_cast<std::uint8_t>(c - 'A' + 10);
        table[c - 'A' + 'a'] = static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return table;
}();

void WriteImage(const std::string& bytes, const std::string& name, const SaveSteps& steps)
{
    if (steps.step)
        steps.step();
    WriteFileBytes(name, bytes, steps);
}

// The callback also runs after this many blank lines in a row.
constexpr std::size_t BlankLinesPerCall = 4096;

// The most lines read as one span: the reading of a span does not look at
// the caller's events.
constexpr std::size_t LinesPerSpan = 4096;

// The bytes the image's string is grown by at a time.
constexpr std::size_t StoredAhead = std::size_t{1} << 20;

// The scan over `count` lines, reading them on from line j by
// `readSpan(j, most, span)` (see LineSource::ReadSpan) when it reaches them;
// `stepped()` after the step ran tells whether the lines may have changed
// since they were read, and the scan then reads on from the next line again.
template <class ReadSpan, class Stepped>
std::string ConvertLines(std::size_t count, ReadSpan readSpan, const PacedStep& afterByte, Stepped stepped)
{
    // One room for a byte of every line, its pages made beside the scan
    // (see ReserveBig); the string is grown over it a piece ahead of the
    // bytes, and what the blank lines left over is taken off at the end.
    std::string bytes;
    ReserveBig(bytes, count, [&afterByte] { afterByte(); });
    char* const image = bytes.data();
    std::size_t stored = 0;
    std::size_t grown = 0;
    const auto store = [&](char byte) { image[stored++] = byte; };
    std::size_t blankRun = 0;
    std::string_view read;
    for (std::size_t j = 0; j < count;) {
        const std::size_t lines = readSpan(j, std::min(LinesPerSpan, count - j), read);
        // At most a byte a line.
        if (stored + lines > grown) {
            grown = std::min(count, stored + std::max(lines, StoredAhead));
            bytes.resize(grown);
        }
        const std::string_view span = read;
        const char* const text = span.data();
        const std::size_t size = span.size();
        std::size_t at = 0; // where line j starts in the span
        for (std::size_t i = 0; i < lines; ++i, ++j) {
            const bool last = i + 1 == lines;
            // The usual line, two digits: two looks in the table.
            if (last ? size - at == 2 : size - at > 2 && IsLineBreakByte(text[at + 2])) {
                const std::uint8_t high = DigitTable[static_cast<unsigned char>(text[at])];
                const std::uint8_t low = DigitTable[static_cast<unsigned char>(text[at + 1])];
                if ((high | low) <= 0x0F) {
                    store(static_cast<char>(high << 4 | low));
                    blankRun = 0;
                    if (!last)
                        at += 2 + LineBreakLength(span, at + 2);
                    if (afterByte() && stepped()) {
                        ++j;
                        break;
                    }
                    continue;
                }
            }
            // Any other line: up to its line break, or the span's end for the
            // last.
            std::size_t end = last ? size : at;
            while (end < size && !IsLineBreakByte(text[end]))
                ++end;
            const std::string_view line = span.substr(at, end - at);
            if (!last)
                at = end + LineBreakLength(span, end);
            if (Trimmed(line).empty()) {
                // A long stretch of blank lines stores nothing, and must not
                // keep the caller from its events either.
                if (++blankRun % BlankLinesPerCall == 0 && afterByte() && stepped()) {
                    ++j;
                    break;
                }
                continue;
            }
            blankRun = 0;
            const auto value = HexValue(line);
            if (!value)
                throw EConvertError("'$" + std::string(line) + "' is not a valid integer value", j);
            store(static_cast<char>(*value & 0xFFu));
            if (afterByte() && stepped()) {
                ++j;
                break;
            }
        }
    }
    bytes.resize(stored);
    return bytes;
}

} // namespace

std::optional<std::uint32_t> HexValue(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        const std::uint8_t digit = DigitTable[static_cast<unsigned char>(c)];
        if (digit > 0x0F || value > 0x0FFFFFFFu)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

std::string BuildByteImage(LineSource& lines, const PacedStep& afterByte)
{
    const std::size_t count = lines.Count();
    if (!lines.Version())
        return ConvertLines(
            count,
            [&lines](std::size_t j, std::size_t, std::string_view& span) {
                span = lines.Line(j);
                return std::size_t{1};
            },
            afterByte, [] { return false; });
    // A source that tells when its lines change is read many lines at a
    // time, as spans of where its lines stand, and read again from where the
    // scan stands whenever the step may have changed them (other commands
    // run in it): each line is still the line as it stands when the scan
    // reaches it.
    std::optional<std::uint64_t> version = lines.Version();
    return ConvertLines(
        count,
        [&lines](std::size_t j, std::size_t most, std::string_view& span) { return lines.ReadSpan(j, most, span); },
        afterByte,
        [&] {
            const std::optional<std::uint64_t> now = lines.Version();
            if (now == version)
                return false;
            version = now;
            return true;
        });
}

std::string BuildByteImage(const LineList& lines, const PacedStep& afterByte)
{
    return ConvertLines(
        lines.size(),
        [&lines](std::size_t j, std::size_t, std::string_view& span) {
            span = lines[j];
            return std::size_t{1};
        },
        afterByte, [] { return false; });
}

void SaveByteImage(LineSource& lines, const std::string& name, const ByteImageSteps& steps)
{
    WriteImage(BuildByteImage(lines, steps.afterByte), name, steps.saving);
}

void SaveByteImage(const LineList& lines, const std::string& name, const ByteImageSteps& steps)
{
    WriteImage(BuildByteImage(lines, steps.afterByte), name, steps.saving);
}

} // namespace bytrow
