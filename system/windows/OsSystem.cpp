#include "system/OsSystem.h"

#include <windows.h>

#include "system/windows/WideNames.h"

namespace bytrow {

std::string FullPath(const std::string& name)
{
    return Utf8(FullWidePath(Wide(name)));
}

std::string SystemErrorText(int error)
{
    wchar_t* text = nullptr;
    const DWORD size = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
            | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (size == 0 || text == nullptr)
        return "Error " + std::to_string(static_cast<unsigned long>(error));
    const std::string utf8 = Utf8(std::wstring(text, size));
    ::LocalFree(text);
    return utf8;
}

int NoMemoryError()
{
    return ERROR_NOT_ENOUGH_MEMORY;
}

int IsADirectoryError()
{
    return ERROR_ACCESS_DENIED;
}

} // namespace bytrow
