#include "tests/window/FileFaultRow.h"

namespace bytrow::test {

// Links need rights on Windows and there is no full device: the rows every
// system has are all. The share modes are the file functions' own tests.
std::vector<FileFaultRow> SystemFileFaultRows()
{
    return {};
}

} // namespace bytrow::test
