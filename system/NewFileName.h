#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bytrow {

// The name of the new file a save writes beside its target before it takes
// the target's place: ".<target>.bytrow-<process>.<six letters or digits>",
// hidden where a leading dot hides a file, and telling which process made
// it. The target's name is cut where the whole would be longer than a file
// system allows a name to be. `letters` picks the six letters (any number:
// a fresh random one for every try).
std::string NewFileName(std::string_view target, std::uint64_t process, std::uint64_t letters);

// The process whose save made a file of this name, when the name is one
// NewFileName gives; nothing for any other name.
std::optional<std::uint64_t> NewFileMaker(std::string_view name);

} // namespace bytrow
