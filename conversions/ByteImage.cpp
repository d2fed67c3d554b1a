#include "conversions/ByteImage.h"

#include <algorithm>
#include <array>
#include <vector>

#include "conversions/EConvertError.h"
#include "conversions/FileIo.h"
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

// Lines read ahead at a time from a source that tells when they change.
constexpr std::size_t LinesPerRead = 4096;

// The callback also runs after this many blank lines in a row.
constexpr std::size_t BlankLinesPerCall = 4096;

// The scan over `count` lines, reading line j through lineAt(j) when it
// reaches it; `stepped(j)` after the step ran once line j was read.
template <class LineAt, class Stepped>
std::string ConvertLines(std::size_t count, LineAt lineAt, const PacedStep& afterByte, Stepped stepped)
{
    std::string bytes;
    bytes.reserve(count);
    std::size_t blankRun = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const std::string_view line = lineAt(j);
        if (Trimmed(line).empty()) {
            // A long stretch of blank lines stores nothing, and must not keep
            // the caller from its events either.
            if (++blankRun % BlankLinesPerCall == 0 && afterByte())
                stepped(j);
            continue;
        }
        blankRun = 0;
        const auto value = HexValue(line);
        if (!value)
            throw EConvertError("'$" + std::string(line) + "' is not a valid integer value", j);
        bytes.push_back(static_cast<char>(*value & 0xFFu));
        if (afterByte())
            stepped(j);
    }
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
            count, [&lines](std::size_t j) { return lines.Line(j); }, afterByte, [](std::size_t) {});
    // A source that tells when its lines change is read a batch at a time,
    // as views of where its lines stand, and read again from where the scan
    // stands whenever the step may have changed them (other commands run in
    // it): each line is still the line as it stands when the scan reaches
    // it.
    std::vector<std::string_view> batch;
    std::size_t batchFirst = 0;
    std::optional<std::uint64_t> version = lines.Version();
    return ConvertLines(
        count,
        [&](std::size_t j) {
            if (j >= batchFirst + batch.size()) {
                batchFirst = j;
                lines.ReadViews(j, std::min(LinesPerRead, count - j), batch);
            }
            return batch[j - batchFirst];
        },
        afterByte,
        [&](std::size_t) {
            const std::optional<std::uint64_t> now = lines.Version();
            if (now != version) {
                version = now;
                batch.clear();
            }
        });
}

std::string BuildByteImage(const LineList& lines, const PacedStep& afterByte)
{
    return ConvertLines(
        lines.size(), [&lines](std::size_t j) { return std::string_view(lines[j]); }, afterByte, [](std::size_t) {});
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
