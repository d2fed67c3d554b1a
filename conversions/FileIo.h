#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "conversions/Step.h"

// The rules of reading and saving a file. What each system does for them is
// the system layer's (system/: OsFile, SaveTarget, OsSystem, MemoryLeft).
namespace bytrow {

// The most bytes of one input the program can take: a quarter of the memory
// the system can still give (or a limit set on the process, or on the
// container it runs in, allows), since a text read is held a few times over:
// the bytes, the text made of them, and the copies its caller keeps.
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
// holding it locked (on Windows: open for writing) makes the open fail. On
// Windows what is not a file on a disk (a device such as CON, NUL or COM1, a
// pipe) is refused: reading one could wait without end. A named pipe that no writer has
// opened yet is waited for, with the step running every few milliseconds,
// until a writer comes: what it writes is read up to its close, and a writer
// that closes without writing gives an empty input. Without a step that wait
// has no end.
// Throws EFOpenError "Cannot open file "<absolute path>". <reason>".
std::string ReadFileBytes(const std::string& name, const ReadOptions& options = {});

// What ReadFilePieces hands on: the pass of the read (0 for the first), how
// many passes the file is read in, and the bytes of one piece of it.
using PieceOfAFile = std::function<void(int pass, int passes, std::string_view piece)>;

// Reads the file as ReadFileBytes does, by every rule of it, but hands its
// bytes to `each` a piece of up to a megabyte at a time instead of keeping
// them: the pieces one after the other are what ReadFileBytes gives, cut
// anywhere (a CR LF may be cut in two). A regular file is read `passes`
// times over from its start, through the one open file (it stays locked
// against writers from the first pass to the last); what is not (a pipe, a
// device) once. Tells how many times it was read.
// Throws EFOpenError as ReadFileBytes does.
int ReadFilePieces(const std::string& name, const ReadOptions& options, const PieceOfAFile& each, int passes = 1);

// The steps a save runs (see WriteFileBytes).
struct SaveSteps {
    // Between the pieces of the work while the save can still be stopped,
    // and every few milliseconds while a pipe or a device keeps it waiting.
    Step step{};
    // Once there is no way back: what is left runs with it.
    Step finishing{};

    // The step that runs once there is no way back: `finishing`, or `step`
    // where none is given.
    const Step& Finishing() const { return finishing ? finishing : step; }
};

// Replaces the file with exactly `bytes`.
//
// The file is the one the name stands for as the system resolves it: links
// are followed, and a save is refused wherever the system would refuse a
// program of the same user writing it (the kernel's protection of links and
// of other users' files in sticky directories included). A file another
// program holds locked (flock, lockf, fcntl and open file description locks;
// on Windows, a file another program holds open) is refused and left as it
// was.
//
// A regular file is replaced by a new file written beside it, flushed to the
// disk and put in its place only once every byte is in, so a failed or
// stopped save leaves the earlier file (or its absence) exactly as it was.
// The new file gets the earlier one's owner, group and permission bits (on
// Windows its attributes and security); through a symbolic link the link's
// target is replaced and the link stays, and a hard link to the earlier file
// keeps the earlier bytes. A new file that a save killed on the way left
// behind is removed by the next save into that directory.
//
// Where the new file could not stand in for the earlier one, the earlier file
// is written in place instead: when no file can be made beside it (a
// directory one may not write to), when the new file cannot be given the
// earlier one's owner, group or permission bits (a file of another user or
// group), and when the earlier file may not be replaced (another user's file
// in a sticky directory such as /tmp). In place, room for the new length is
// made sure of first, so a full disk fails the save before any byte of the
// earlier file changes: reserved where the file system can, and elsewhere
// the holes of a sparse earlier file filled with zeros (which changes none
// of its bytes) and the new bytes past the earlier end written first (and
// taken back on a failure); where the system cannot tell where the holes
// are, the free room is checked for them. A
// stop from the step is honoured until the first byte is overwritten, and
// from there on, as a request to end the program from outside is (see
// HeldSignals), held until every new byte is in, the file cut and flushed:
// a stop never leaves the file half written; a disk that fails mid-write
// (an I/O error) still can.
//
// Once the new file is in place (or the first byte overwritten) there is no
// way back: what is left to do runs with the steps' `finishing` (with `step`
// where none is given), and a stop asked for then changes nothing: the save
// ends as done. Only in place, where no `finishing` step is given, is a stop
// from `step` thrown once the file is whole: the caller's command still ends
// there, and the file holds all that was saved.
//
// What is not a regular file (a device, a pipe) takes the bytes as they come.
// A big file is flushed a piece at a time with the step between the pieces;
// what is left of the flush, and the flush of the directory, run on a thread
// of their own, with the step running meanwhile.
//
// Throws EFCreateError "Cannot create file "<absolute path>". <reason>" when it
// cannot be created or replaced, and EWriteError "Stream write error" when not
// every byte reaches it (a full disk, a file longer than the process may
// make, a device that refuses).
void WriteFileBytes(const std::string& name, std::string_view bytes, const SaveSteps& steps = {});

// The same for the bytes of `pieces` one after the other, as one file: a text
// kept in more than one block is written without being joined first.
void WriteFileBytes(const std::string& name, std::span<const std::string_view> pieces, const SaveSteps& steps = {});

// The name expanded against the current directory; links are not resolved.
// A current directory that has been removed is named as the system names it
// (Linux: "/path (deleted)").
std::string AbsolutePath(const std::string& name);

// The system's text for one of its error codes (errno on POSIX, GetLastError
// on Windows, in the system's language), less its trailing bytes 0x00 to
// 0x20 and periods.
std::string OsErrorText(int error);

} // namespace bytrow
