#include "system/ByteSearch.h"

#include <cstring>

namespace bytrow {

// The C library's memchr reads many bytes at a time.
std::size_t FindByte(std::string_view bytes, char byte)
{
    if (bytes.empty())
        return std::string_view::npos;
    const void* const found = std::memchr(bytes.data(), static_cast<unsigned char>(byte), bytes.size());
    return found == nullptr ? std::string_view::npos
                            : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
}

} // namespace bytrow
