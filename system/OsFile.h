#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bytrow {

// What a file is, as far as reading and saving care.
enum class FileKind { Regular, Directory, Pipe, Other };

// What the system says of an open file.
struct FileFacts {
    FileKind kind = FileKind::Other;
    // Its length in bytes.
    std::uint64_t size = 0;
    // The room it takes on the disk, in bytes: less than its length where
    // it has holes, more where room is reserved past its end.
    std::uint64_t allocated = 0;
};

// A stretch of a file: `length` bytes from `offset` on.
struct FileRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// What one read or write came to.
struct Transfer {
    // The bytes moved; none at the end of a file read.
    std::size_t bytes = 0;
    // The system's error, or 0.
    int error = 0;
    // Nothing could move yet (a pipe or a device that is not ready): wait
    // for the file and try again.
    bool later = false;
};

// A file held open by the system: a descriptor on POSIX, a handle on
// Windows. Closed when it goes. Every call tells a failure by the system's
// own error code, which OsErrorText turns into the system's text; calls
// interrupted by a signal are made again.
class OsFile {
public:
    // A descriptor or a handle, as the system gives it.
    using Native = std::intptr_t;
    static constexpr Native Closed = -1;

    OsFile() = default;
    explicit OsFile(Native native) : native_(native) {}
    OsFile(const OsFile&) = delete;
    OsFile& operator=(const OsFile&) = delete;
    ~OsFile();

    Native Get() const { return native_; }
    bool IsOpen() const { return native_ != Closed; }
    // Takes `native` in, closing what was held.
    void Reset(Native native = Closed);
    // Lets go of what was held without closing it.
    Native Release()
    {
        const Native native = native_;
        native_ = Closed;
        return native;
    }

    // Opens an existing file to read it from its start. Other readers are
    // let in; a program that holds it locked (or, on Windows, open) for
    // writing keeps it closed. Opening never waits, not even for a pipe
    // that has no writer. 0 or the system's error.
    int OpenForReading(const std::string& name);

    // 0 or the system's error.
    int Describe(FileFacts& facts) const;

    Transfer Read(char* into, std::size_t most);
    Transfer Write(const char* from, std::size_t size);

    // Waits at most `ms` milliseconds for a file that said "later" to be
    // ready to read from (or write to).
    void WaitReady(bool writing, int ms) const;

    // A named pipe that no writer has opened yet reads as ended at once.
    // Waits at most `ms` milliseconds for a writer: true once one has come
    // and written or gone (or the pipe cannot be waited for), false while
    // none has.
    bool WaitForAWriter(int ms) const;

    // The next read or write starts `offset` bytes into the file.
    int Seek(std::uint64_t offset);

    // Sends `size` bytes from `offset` on to the disk and waits until they
    // are there. Where the system cannot flush part of a file, nothing
    // happens: Flush then does it all. 0 or the system's error.
    int FlushPiece(std::uint64_t offset, std::size_t size);

    // Makes every byte, the length and the times last across a power cut.
    // A file that cannot be flushed (a device, a read-only file system) is
    // no failure. 0 or the system's error.
    int Flush();

    // Cuts or extends the file to `length` bytes.
    int Cut(std::uint64_t length);

    // Reserves room on the disk for `length` bytes from the file's start
    // without changing its length or any byte, so that writing them later
    // cannot fail for want of room; `reserved` tells whether the file
    // system could. Fails where the room is not there, or where a file of
    // that length is more than the process may make. 0 or the system's
    // error.
    int Reserve(std::uint64_t length, bool& reserved);

    // Gives back room Reserve took and no one used: the file's length and
    // bytes stay those of `earlier`.
    void GiveBackRoom(const FileFacts& earlier);

    // The holes among the first `length` bytes: the stretches that read as
    // zeros and take no room on the disk, in order. `known` tells whether
    // the system could say where they are. 0 or the system's error.
    int Holes(std::uint64_t length, std::vector<FileRange>& holes, bool& known) const;

    // The free room, in bytes, this user may still fill on the file's disk.
    std::uint64_t FreeRoom() const;

    // Closes now: 0 or the error the system reports for the close.
    int Close();

private:
    Native native_ = Closed;
};

} // namespace bytrow
