#pragma once

#include <string>
#include <string_view>

// Every call into the operating system lives behind these few functions, so a
// port to another system touches FileIo.cpp only.
namespace bytrow {

// The whole file, byte for byte. The file is opened shared for reading: other
// readers may have it open, a writer holding it locked makes the open fail.
// Throws EFOpenError "Cannot open file "<absolute path>". <reason>".
std::string ReadFileBytes(const std::string& name);

// Creates the file, or truncates it if it exists, locked for exclusive
// writing, writes every byte and closes it.
// Throws EFCreateError "Cannot create file "<absolute path>". <reason>" when it
// cannot be created, and EWriteError "Stream write error" when the file takes
// fewer bytes than were written.
void WriteFileBytes(const std::string& name, std::string_view bytes);

// The name expanded against the current directory; links are not resolved.
std::string AbsolutePath(const std::string& name);

// The system's text for an error number, less its trailing bytes 0x00 to 0x20
// and periods.
std::string OsErrorText(int error);

} // namespace bytrow
