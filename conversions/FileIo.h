#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "conversions/Step.h"

// Every call into the operating system lives behind these few functions, so a
// port to another system touches FileIo.cpp only.
namespace bytrow {

// The most bytes of one input the program can take: a quarter of the memory
// the system can still give (or a limit set on the process allows), since a
// text read is held a few times over: the bytes, the text made of them, and
// the copies its caller keeps.
std::size_t MemoryForInput();

struct ReadOptions {
    // Nothing from the first NUL on is wanted: the read stops there, so an
    // endless source such as /dev/zero ends at once. The NUL and what follows
    // it are not returned.
    bool untilNul = false;
    // An input longer than this fails as the system fails when it runs out
    // of memory, before the program has taken it all.
    std::size_t mostBytes = MemoryForInput();
    Step step;
};

// The whole file, byte for byte (up to its first NUL with untilNul). The file
// is opened shared for reading: other readers may have it open, a writer
// holding it locked makes the open fail. A named pipe that no writer has
// opened yet is waited for, with the step running every few milliseconds,
// until a writer comes: what it writes is read up to its close, and a writer
// that closes without writing gives an empty input. Without a step that wait
// has no end.
// Throws EFOpenError "Cannot open file "<absolute path>". <reason>".
std::string ReadFileBytes(const std::string& name, const ReadOptions& options = {});

// Replaces the file with exactly `bytes`.
//
// A regular file is replaced by a new file written beside it, flushed to the
// disk and renamed over it only once every byte is in, so a failed or stopped
// save leaves the earlier file (or its absence) exactly as it was. The new
// file gets the earlier one's owner, group and permission bits; through a
// symbolic link the link's target is replaced and the link stays, and a hard
// link to the earlier file keeps the earlier bytes.
//
// Where the new file could not stand in for the earlier one, the earlier file
// is written in place instead: when no file can be made beside it (a
// directory one may not write to), when the new file cannot be given the
// earlier one's owner, group or permission bits (a file of another user or
// group), and when the earlier file may not be renamed over (another user's
// file in a sticky directory such as /tmp). In place, room for the new length
// is reserved first, so a full disk fails the save before any byte of the
// earlier file changes; then the file is overwritten from its start, cut to
// the new length and flushed. A stop from the step is honoured until the
// first byte is overwritten. Once overwriting has begun the earlier bytes are
// gone, and the only whole file left to reach is the new one: the step still
// runs, so the caller keeps answering, but a stop it throws is held until
// every new byte is in, the file cut and flushed, and is thrown then: the
// caller's command still ends there, and the file holds all that was saved.
// A stop never leaves the file half written; a disk that fails mid-write (an
// I/O error) still can.
//
// What is not a regular file (a device, a pipe) takes the bytes as they come.
// A file another program holds locked is refused and left as it was. A big
// file is flushed a piece at a time with the step between the pieces.
//
// Throws EFCreateError "Cannot create file "<absolute path>". <reason>" when it
// cannot be created or replaced, and EWriteError "Stream write error" when not
// every byte reaches it (a full disk, a file longer than the process may
// make, a device that refuses).
void WriteFileBytes(const std::string& name, std::string_view bytes, const Step& step = {});

// The same for the bytes of `pieces` one after the other, as one file: a text
// kept in more than one block is written without being joined first.
void WriteFileBytes(const std::string& name, std::span<const std::string_view> pieces, const Step& step = {});

// The name expanded against the current directory; links are not resolved.
std::string AbsolutePath(const std::string& name);

// The system's text for an error number, less its trailing bytes 0x00 to 0x20
// and periods.
std::string OsErrorText(int error);

} // namespace bytrow
