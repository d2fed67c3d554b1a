/*
 * Builds the names of a save's new files and reads the process number back out of them. Both
 * functions share the mark, the alphabet and the letter count, so a change to one of these must
 * suit both. Reading works from the end backwards, since the target's part may hold dots or even
 * the mark.
 */
#include "system/NewFileName.h"

#include <algorithm>

namespace bytrow {

namespace {

constexpr std::string_view Mark = ".bytrow-";
constexpr std::size_t LetterCount = 6;
// What most file systems allow a name, in bytes.
constexpr std::size_t LongestName = 255;
// The mark, twenty digits, the dot and the letters.
constexpr std::size_t LongestTail = Mark.size() + 20 + 1 + LetterCount;

constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

} // namespace

std::string NewFileName(std::string_view target, std::uint64_t process, std::uint64_t letters)
{
    std::string name = ".";
    // At most 219 bytes of the target stay (255 - 1 - 35), counted in bytes, not characters.
    name += target.substr(0, std::min(target.size(), LongestName - 1 - LongestTail));
    name += Mark;
    name += std::to_string(process);
    name += '.';
    for (std::size_t i = 0; i < LetterCount; ++i) {
        // Base 62, lowest digit first: 63 gives "bbaaaa".
        name += Letters[letters % Letters.size()];
        letters /= Letters.size();
    }
    return name;
}

std::optional<std::uint64_t> NewFileMaker(std::string_view name)
{
    if (name.size() < 1 + Mark.size() + 1 + 1 + LetterCount || name.front() != '.')
        return std::nullopt;
    const std::string_view letters = name.substr(name.size() - LetterCount);
    if (!std::all_of(letters.begin(), letters.end(), [](char c) { return Letters.find(c) != std::string_view::npos; }))
        return std::nullopt;
    const std::string_view rest = name.substr(0, name.size() - LetterCount - 1);
    if (name[name.size() - LetterCount - 1] != '.')
        return std::nullopt;
    // The last mark is the one NewFileName added. Even an empty target puts it at 1, after the
    // leading dot, so 0 is refused.
    const std::size_t mark = rest.rfind(Mark);
    if (mark == std::string_view::npos || mark == 0)
        return std::nullopt;
    const std::string_view digits = rest.substr(mark + Mark.size());
    if (digits.empty() || digits.size() > 20
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t process = 0;
    for (const char digit : digits)
        process = process * 10 + static_cast<std::uint64_t>(digit - '0');
    return process;
}

} // namespace bytrow
