#include "system/SaveTarget.h"

#include <random>
#include <string>
#include <vector>

#include <windows.h>

#include "system/NewFileName.h"
#include "system/windows/WideNames.h"

namespace bytrow {

namespace {

int LastError()
{
    return static_cast<int>(::GetLastError());
}

// The path of the file the handle has open, links resolved: "\\?\C:\dir\name".
std::wstring FinalPath(HANDLE file)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size == 0)
            return {};
        if (size < path.size()) {
            path.resize(size);
            return path;
        }
        path.resize(size);
    }
}

// Whether the process `process` is gone: no process of that number can be
// looked at, and none is said to be there.
bool ProcessGone(std::uint64_t process)
{
    if (process == 0 || process > MAXDWORD)
        return false;
    const HANDLE found = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (found != nullptr) {
        ::CloseHandle(found);
        return false;
    }
    return ::GetLastError() == ERROR_INVALID_PARAMETER;
}

// Removes the new files that saves into the directory left behind when they
// were killed: a file of the name NewFileName gives whose maker is gone. A
// save holds its new file open without sharing, so the system refuses to
// remove one that is still being written; one the user may not remove stays
// as well.
void RemoveLeftBehind(const std::wstring& directory)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((directory + L".*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::wstring> names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && NewFileMaker(Utf8(found.cFileName)))
            names.emplace_back(found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    for (const std::wstring& name : names) {
        if (ProcessGone(*NewFileMaker(Utf8(name))))
            ::DeleteFileW((directory + name).c_str());
    }
}

} // namespace

struct SaveTarget::State {
    // The file the name stands for: where the earlier file lives (links
    // resolved), or where the name makes a new one.
    std::wstring targetPath;
    OsFile earlier;
    bool exists = false;
    FileFacts facts;

    OsFile newFile;
    // Until the new file is in place or removed.
    std::wstring newPath;
    // Where ReplaceFileW keeps the earlier file while it moves the new one
    // in; removed once the new file is in place.
    std::wstring backupPath;
    bool done = false;
};

SaveTarget::SaveTarget() : state_(std::make_unique<State>())
{
}

SaveTarget::~SaveTarget()
{
    DropNewFile();
}

int SaveTarget::Open(const std::string& name)
{
    State& s = *state_;
    const std::wstring wide = Wide(name);
    s.targetPath = FullWidePath(wide);
    // Opened to write, shared with no one: a program that has it open (to
    // read or to write) makes the open fail, and none can open it while the
    // save runs.
    const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
        nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const int error = LastError();
        // No file of that name yet: the new file is made under it.
        return error == ERROR_FILE_NOT_FOUND ? 0 : error;
    }
    s.earlier.Reset(reinterpret_cast<OsFile::Native>(file));
    s.exists = true;
    if (const int error = s.earlier.Describe(s.facts); error != 0)
        return error;
    if (s.facts.kind == FileKind::Regular) {
        // Through a link: where the file lives is learnt from the open file.
        if (const std::wstring final = FinalPath(file); !final.empty())
            s.targetPath = final;
    }
    return 0;
}

bool SaveTarget::Exists() const
{
    return state_->exists;
}

const FileFacts& SaveTarget::Facts() const
{
    return state_->facts;
}

OsFile& SaveTarget::Earlier()
{
    return state_->earlier;
}

bool SaveTarget::NameMayBeTaken() const
{
    return true;
}

int SaveTarget::MakeNewFile()
{
    State& s = *state_;
    const std::wstring directory = WideDirectoryPart(s.targetPath);
    const std::string target = Utf8(s.targetPath.substr(directory.size()));
    RemoveLeftBehind(directory);
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring path = directory
            + Wide(NewFileName(target, static_cast<std::uint64_t>(::GetCurrentProcessId()), random()));
        // Shared with no one while it is written.
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            s.newFile.Reset(reinterpret_cast<OsFile::Native>(file));
            s.newPath = std::move(path);
            return 0;
        }
        const int error = LastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return error;
    }
    return ERROR_FILE_EXISTS;
}

OsFile& SaveTarget::New()
{
    return state_->newFile;
}

bool SaveTarget::NewStandsIn()
{
    // ReplaceFileW gives the new file the earlier one's attributes and
    // security; not every ReplaceFileW does the attributes (wine's), and
    // they are given here as well. Times of 0 change nothing.
    State& s = *state_;
    FILE_BASIC_INFO earlier{};
    if (!::GetFileInformationByHandleEx(reinterpret_cast<HANDLE>(s.earlier.Get()), FileBasicInfo, &earlier,
            sizeof earlier))
        return true;
    FILE_BASIC_INFO attributes{};
    // Never read-only: the new file is still to be written, or removed.
    attributes.FileAttributes = earlier.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (attributes.FileAttributes == 0)
        attributes.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(reinterpret_cast<HANDLE>(s.newFile.Get()), FileBasicInfo, &attributes,
        sizeof attributes);
    return true;
}

bool SaveTarget::NewStillStandsIn()
{
    return true;
}

int SaveTarget::PutNewInPlace()
{
    State& s = *state_;
    if (!s.exists) {
        if (!::MoveFileExW(s.newPath.c_str(), s.targetPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return LastError();
        s.newPath.clear();
        s.done = true;
        return 0;
    }
    // The earlier file can only be replaced once no one, this save
    // included, has it open.
    s.earlier.Reset();
    const std::wstring directory = WideDirectoryPart(s.targetPath);
    std::random_device seed;
    s.backupPath = directory
        + Wide(NewFileName(Utf8(s.targetPath.substr(directory.size())),
            static_cast<std::uint64_t>(::GetCurrentProcessId()), std::mt19937_64(seed())()));
    // With a backup name, a replace that fails halfway leaves both files
    // under their names, or the earlier one under the backup name, from
    // where it is moved back.
    if (!::ReplaceFileW(s.targetPath.c_str(), s.newPath.c_str(), s.backupPath.c_str(),
            REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
        const int error = LastError();
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            ::MoveFileExW(s.backupPath.c_str(), s.targetPath.c_str(), MOVEFILE_WRITE_THROUGH);
        s.backupPath.clear();
        return error;
    }
    s.newPath.clear();
    s.done = true;
    return 0;
}

void SaveTarget::Settle()
{
    State& s = *state_;
    if (!s.backupPath.empty())
        ::DeleteFileW(s.backupPath.c_str());
    s.backupPath.clear();
    s.earlier.Reset();
}

void SaveTarget::DropNewFile()
{
    State& s = *state_;
    s.newFile.Reset();
    if (s.newPath.empty())
        return;
    // A file that took a read-only attribute is made writable to go.
    if (!::DeleteFileW(s.newPath.c_str()) && ::GetLastError() == ERROR_ACCESS_DENIED
        && ::SetFileAttributesW(s.newPath.c_str(), FILE_ATTRIBUTE_NORMAL))
        ::DeleteFileW(s.newPath.c_str());
    s.newPath.clear();
}

int SaveTarget::OpenEarlierAgain()
{
    State& s = *state_;
    if (s.earlier.IsOpen())
        return 0;
    const HANDLE file = ::CreateFileW(s.targetPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastError();
    s.earlier.Reset(reinterpret_cast<OsFile::Native>(file));
    return 0;
}

void SaveTarget::AfterOverwrite()
{
}

void SaveTarget::Done()
{
    state_->done = true;
}

bool SaveTarget::InPlaceMayDo(int error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED
        || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_PRIVILEGE_NOT_HELD
        || error == ERROR_WRITE_PROTECT || error == ERROR_FILENAME_EXCED_RANGE;
}

} // namespace bytrow
