/*
 * Builds the benchmarks' inputs in memory, each fixed by its arguments and the constants below.
 * RandomValues makes the bytes that SourceText, ValueLines and PlainHexText can each write out as
 * hexadecimal. RandomBytesWithoutNul and OneLongLine take only a size.
 */
#include "BenchData.h"

#include <cstdint>
#include <random>

namespace bytrow::bench {

namespace {

constexpr char Digits[] = "0123456789ABCDEF";
constexpr std::size_t ValuesPerLine = 16;
constexpr std::uint64_t Seed = 0x42797472u;
constexpr std::uint64_t BytesSeed = 0x6279746573u;
constexpr char LowerDigits[] = "0123456789abcdef";
constexpr std::size_t PlainHexValuesPerLine = 30;

} // namespace

std::string RandomValues(std::size_t count)
{
    // mt19937_64 gives the same sequence on every platform.
    std::mt19937_64 engine(Seed);
    std::string values(count, '\0');
    // One draw per byte, so a shorter result is the beginning of a longer one.
    for (auto& value : values)
        value = static_cast<char>(engine() & 0xFFu);
    return values;
}

std::string SourceText(std::string_view values)
{
    std::string text;
    // Room enough for every line end: 17 values need 51 + 4 = 55 bytes, exactly what is reserved;
    // 16 values use 50 of 52.
    text.reserve(values.size() * 3 + (values.size() / ValuesPerLine + 1) * 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Where char is signed, a byte from 0x80 up would otherwise give a negative index.
        const auto value = static_cast<unsigned char>(values[i]);
        text += Digits[value >> 4];
        text += Digits[value & 0x0F];
        text += ' ';
        // The second test ends a short last line; a full last line meets both tests and still gets
        // one line end.
        if ((i + 1) % ValuesPerLine == 0 || i + 1 == values.size())
            text += "\r\n";
    }
    return text;
}

LineList ValueLines(std::string_view values)
{
    LineList lines;
    lines.reserve(values.size(), values.size() * 2);
    for (const char c : values) {
        const auto value = static_cast<unsigned char>(c);
        const char digits[] = {Digits[value >> 4], Digits[value & 0x0F]};
        lines.push_back(std::string_view(digits, 2));
    }
    return lines;
}

std::string PlainHexText(std::string_view values)
{
    std::string text;
    text.reserve(values.size() * 2 + values.size() / PlainHexValuesPerLine + 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto value = static_cast<unsigned char>(values[i]);
        text += LowerDigits[value >> 4];
        text += LowerDigits[value & 0x0F];
        if ((i + 1) % PlainHexValuesPerLine == 0 || i + 1 == values.size())
            text += '\n';
    }
    return text;
}

std::string RandomBytesWithoutNul(std::size_t count)
{
    std::mt19937_64 engine(BytesSeed);
    std::string bytes(count, '\0');
    for (auto& byte : bytes) {
        unsigned value = 0;
        // Draws again on zero, which keeps the other 255 values equally likely.
        while (value == 0)
            value = static_cast<unsigned>(engine() & 0xFFu);
        byte = static_cast<char>(value);
    }
    return bytes;
}

std::string OneLongLine(std::size_t size)
{
    std::string line(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        line[i] = Digits[i % 16];
    return line;
}

} // namespace bytrow::bench
