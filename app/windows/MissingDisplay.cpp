#include "app/MissingDisplay.h"

namespace bytrow {

// A Windows desktop is always there for a GUI program.
std::string MissingDisplay(std::span<char* const>, const EnvironmentLookup&)
{
    return {};
}

} // namespace bytrow
