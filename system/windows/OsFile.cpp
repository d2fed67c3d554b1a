#include "system/OsFile.h"

#include <algorithm>
#include <climits>

#include <windows.h>

#include "system/windows/WideNames.h"

namespace bytrow {

namespace {

HANDLE Handle(OsFile::Native native)
{
    return reinterpret_cast<HANDLE>(native);
}

int LastError()
{
    return static_cast<int>(::GetLastError());
}

// The most bytes one ReadFile or WriteFile moves.
constexpr std::size_t MostPerCall = std::size_t{1} << 30;

} // namespace

OsFile::~OsFile()
{
    Reset();
}

void OsFile::Reset(Native native)
{
    if (native_ != Closed)
        ::CloseHandle(Handle(native_));
    native_ = native;
}

int OsFile::OpenForReading(const std::string& name)
{
    // Other readers are let in, writers are not: a program that has the
    // file open for writing makes the open fail (ERROR_SHARING_VIOLATION).
    const HANDLE file = ::CreateFileW(Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastError();
    Reset(reinterpret_cast<Native>(file));
    // A device (CON, NUL, COM1) or a pipe could keep a read waiting without
    // end, where nothing can stop it: only a file on a disk is read.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        Reset();
        return ERROR_NOT_SUPPORTED;
    }
    return 0;
}

int OsFile::Describe(FileFacts& facts) const
{
    const HANDLE file = Handle(native_);
    ::SetLastError(NO_ERROR);
    const DWORD type = ::GetFileType(file);
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR)
        return LastError();
    facts = FileFacts{};
    if (type == FILE_TYPE_PIPE) {
        facts.kind = FileKind::Pipe;
        return 0;
    }
    if (type != FILE_TYPE_DISK) {
        facts.kind = FileKind::Other;
        return 0;
    }
    FILE_STANDARD_INFO info{};
    if (!::GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info))
        return LastError();
    facts.kind = info.Directory ? FileKind::Directory : FileKind::Regular;
    facts.size = static_cast<std::uint64_t>(info.EndOfFile.QuadPart);
    facts.allocated = static_cast<std::uint64_t>(info.AllocationSize.QuadPart);
    return 0;
}

Transfer OsFile::Read(char* into, std::size_t most)
{
    DWORD got = 0;
    if (::ReadFile(Handle(native_), into, static_cast<DWORD>(std::min(most, MostPerCall)), &got, nullptr))
        return {got, 0, false};
    const DWORD error = ::GetLastError();
    // The writer of a pipe has gone: the end.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
        return {0, 0, false};
    return {0, static_cast<int>(error), false};
}

Transfer OsFile::Write(const char* from, std::size_t size)
{
    DWORD put = 0;
    if (!::WriteFile(Handle(native_), from, static_cast<DWORD>(std::min(size, MostPerCall)), &put, nullptr))
        return {0, LastError(), false};
    if (put == 0)
        return {0, ERROR_WRITE_FAULT, false};
    return {put, 0, false};
}

void OsFile::WaitReady(bool, int ms) const
{
    ::Sleep(static_cast<DWORD>(ms));
}

bool OsFile::WaitForAWriter(int) const
{
    return true;
}

int OsFile::Seek(std::uint64_t offset)
{
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(Handle(native_), to, nullptr, FILE_BEGIN) ? 0 : LastError();
}

int OsFile::FlushPiece(std::uint64_t, std::size_t)
{
    // Windows flushes a file whole: Flush does it.
    return 0;
}

int OsFile::Flush()
{
    if (::FlushFileBuffers(Handle(native_)))
        return 0;
    const int error = LastError();
    // A device or a console that cannot be flushed.
    return error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_FUNCTION ? 0 : error;
}

int OsFile::Cut(std::uint64_t length)
{
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    return ::SetFileInformationByHandle(Handle(native_), FileEndOfFileInfo, &end, sizeof end) ? 0 : LastError();
}

int OsFile::Reserve(std::uint64_t length, bool& reserved)
{
    reserved = false;
    FileFacts now;
    if (const int error = Describe(now); error != 0)
        return error;
    // Room past the end without moving the end. Asked for less than the
    // file's length, the system would cut the file: never asked so.
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = static_cast<LONGLONG>(std::max(length, now.size));
    if (::SetFileInformationByHandle(Handle(native_), FileAllocationInfo, &room, sizeof room)) {
        reserved = true;
        return 0;
    }
    const int error = LastError();
    // A file system (or wine) that cannot reserve.
    if (error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION
        || error == ERROR_CALL_NOT_IMPLEMENTED)
        return 0;
    return error;
}

void OsFile::GiveBackRoom(const FileFacts& earlier)
{
    FileFacts now;
    if (Describe(now) != 0 || now.allocated <= earlier.allocated)
        return;
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = static_cast<LONGLONG>(std::max(earlier.size, now.size));
    ::SetFileInformationByHandle(Handle(native_), FileAllocationInfo, &room, sizeof room);
}

int OsFile::Holes(std::uint64_t, std::vector<FileRange>& holes, bool& known) const
{
    // A file with holes is a sparse file, which only a program that marks it
    // so makes; where the room cannot be reserved, FreeRoom is looked at.
    holes.clear();
    known = false;
    return 0;
}

std::uint64_t OsFile::FreeRoom() const
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = ::GetFinalPathNameByHandleW(Handle(native_), path.data(), static_cast<DWORD>(path.size()),
            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size == 0)
            return UINT64_MAX;
        if (size < path.size()) {
            path.resize(size);
            break;
        }
        path.resize(size);
    }
    std::wstring volume(path.size() + 1, L'\0');
    if (!::GetVolumePathNameW(path.c_str(), volume.data(), static_cast<DWORD>(volume.size())))
        return UINT64_MAX;
    ULARGE_INTEGER free{};
    if (!::GetDiskFreeSpaceExW(volume.c_str(), &free, nullptr, nullptr))
        return UINT64_MAX;
    return free.QuadPart;
}

int OsFile::Close()
{
    const HANDLE file = Handle(native_);
    native_ = Closed;
    return ::CloseHandle(file) ? 0 : LastError();
}

} // namespace bytrow
