#pragma once

#include <stdexcept>
#include <string>

namespace bytrow {

// A rule a part of the text model keeps does not hold: what the parts'
// CheckInvariants find, naming the part and the rule. The tests and the fuzz
// target look for it; the program never meets one.
class EBrokenRule : public std::logic_error {
public:
    EBrokenRule(const char* part, const char* rule) : std::logic_error(std::string(part) + ": " + rule) {}

    // Throws when `holds` is false.
    static void Require(bool holds, const char* part, const char* rule)
    {
        if (!holds)
            throw EBrokenRule(part, rule);
    }
};

} // namespace bytrow
