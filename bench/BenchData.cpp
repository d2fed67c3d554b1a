#include "BenchData.h"

#include <cstdint>
#include <random>

namespace bytrow::bench {

namespace {

constexpr char Digits[] = "0123456789ABCDEF";
constexpr std::size_t ValuesPerLine = 16;
constexpr std::uint64_t Seed = 0x42797472u;

} // namespace

std::string RandomValues(std::size_t count)
{
    // mt19937_64 gives the same sequence on every platform.
    std::mt19937_64 engine(Seed);
    std::string values(count, '\0');
    for (auto& value : values)
        value = static_cast<char>(engine() & 0xFFu);
    return values;
}

std::string SourceText(std::string_view values)
{
    std::string text;
    text.reserve(values.size() * 3 + (values.size() / ValuesPerLine + 1) * 2);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto value = static_cast<unsigned char>(values[i]);
        text += Digits[value >> 4];
        text += Digits[value & 0x0F];
        text += ' ';
        if ((i + 1) % ValuesPerLine == 0 || i + 1 == values.size())
            text += "\r\n";
    }
    return text;
}

LineList ValueLines(std::string_view values)
{
    LineList lines;
    lines.reserve(values.size());
    for (const char c : values) {
        const auto value = static_cast<unsigned char>(c);
        lines.push_back({Digits[value >> 4], Digits[value & 0x0F]});
    }
    return lines;
}

} // namespace bytrow::bench
