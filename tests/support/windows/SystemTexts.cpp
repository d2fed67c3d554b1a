#include "tests/support/SystemTexts.h"

#include <windows.h>

#include "conversions/FileIo.h"

namespace bytrow::test {

// Windows words its texts by version and language (and wine its own way):
// the texts are the system's for the error the failure has to carry.
std::string NoSuchFileText()
{
    return OsErrorText(ERROR_FILE_NOT_FOUND);
}

std::string DirectoryAsFileText()
{
    return OsErrorText(ERROR_ACCESS_DENIED);
}

} // namespace bytrow::test
