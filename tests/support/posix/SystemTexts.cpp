/*
 * Gives the fixed English texts for a missing file and a directory opened as one.
 */
#include "tests/support/SystemTexts.h"

namespace bytrow::test {

std::string NoSuchFileText()
{
    return "No such file or directory";
}

std::string DirectoryAsFileText()
{
    return "Is a directory";
}

} // namespace bytrow::test
