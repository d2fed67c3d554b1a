#include "conversions/FileIo.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <new>
#include <vector>

#include "conversions/EFCreateError.h"
#include "conversions/EFOpenError.h"
#include "conversions/EWriteError.h"
#include "system/ByteSearch.h"
#include "system/FinishAtExit.h"
#include "system/HeldSignals.h"
#include "system/MemoryLeft.h"
#include "system/OsFile.h"
#include "system/OsSystem.h"
#include "system/SaveTarget.h"

namespace bytrow {

namespace {

// Bytes read or written between two steps.
constexpr std::size_t PieceBytes = std::size_t{1} << 20;

// Bytes put on the disk between two steps while a file is flushed.
constexpr std::size_t FlushBytes = std::size_t{1} << 20;

// How long one wait for a pipe or device lasts before the step runs again.
constexpr int WaitMs = 20;

using Pieces = std::span<const std::string_view>;

[[noreturn]] void ThrowOpenError(const std::string& name, int error)
{
    throw EFOpenError("Cannot open file \"" + AbsolutePath(name) + "\". " + OsErrorText(error));
}

[[noreturn]] void ThrowCreateError(const std::string& name, int error)
{
    throw EFCreateError("Cannot create file \"" + AbsolutePath(name) + "\". " + OsErrorText(error));
}

[[noreturn]] void ThrowWriteError()
{
    throw EWriteError("Stream write error");
}

std::size_t TotalSize(Pieces pieces)
{
    std::size_t total = 0;
    for (const std::string_view piece : pieces)
        total += piece.size();
    return total;
}

// The bytes from `from` to `to` of the pieces one after the other.
std::vector<std::string_view> PartOf(Pieces pieces, std::size_t from, std::size_t to)
{
    std::vector<std::string_view> part;
    std::size_t start = 0;
    for (const std::string_view piece : pieces) {
        const std::size_t end = start + piece.size();
        if (end > from && start < to) {
            const std::size_t first = std::max(from, start) - start;
            part.push_back(piece.substr(first, std::min(to, end) - start - first));
        }
        start = end;
    }
    return part;
}

// Writes the pieces one after the other from where the file stands, with the
// step after every PieceBytes of them, and while a pipe or a device keeps the
// write waiting.
void WriteAll(OsFile& file, Pieces pieces, const Step& step)
{
    std::size_t left = TotalSize(pieces);
    std::size_t sinceStep = 0;
    for (const std::string_view piece : pieces) {
        std::size_t done = 0;
        while (done < piece.size()) {
            const std::size_t size = std::min(PieceBytes - sinceStep, piece.size() - done);
            const Transfer put = file.Write(piece.data() + done, size);
            if (put.later) {
                file.WaitReady(true, WaitMs);
                if (step)
                    step();
                continue;
            }
            if (put.error != 0)
                ThrowWriteError();
            done += put.bytes;
            left -= put.bytes;
            sinceStep += put.bytes;
            if (sinceStep == PieceBytes) {
                sinceStep = 0;
                if (step && left > 0)
                    step();
            }
        }
    }
}

// Runs the step where the work under way may not stop halfway (the earlier
// file being overwritten, a call the system has to finish): a stop it throws
// is kept, and the first stop is thrown by Rethrow once the work is done.
class HeldStop {
public:
    explicit HeldStop(const Step& step) : step_(step) {}
    void operator()()
    {
        try {
            step_();
        } catch (...) {
            if (!stop_)
                stop_ = std::current_exception();
        }
    }
    bool Stopped() const { return stop_ != nullptr; }
    void Rethrow() const
    {
        if (stop_)
            std::rethrow_exception(stop_);
    }

private:
    const Step& step_;
    std::exception_ptr stop_;
};

// The step as it runs while held: nothing where there is none.
Step HeldStep(const Step& step, HeldStop& held)
{
    return step ? Step(std::ref(held)) : Step();
}

// Runs `call`, which may keep the system busy for a good while (the last of
// a big file going to the disk, the blocks of a big file given back), on a
// thread of its own, and the step every WaitMs meanwhile, so the window of
// the caller keeps answering. The call always runs to its end: once the step
// asks for a stop it runs no more, and the stop is thrown after the call.
template <class Call>
void WhileTheSystemWorks(Call call, const Step& step)
{
    if (!step) {
        call();
        return;
    }
    std::future<void> done = std::async(std::launch::async, std::move(call));
    HeldStop held(step);
    while (done.wait_for(std::chrono::milliseconds(WaitMs)) != std::future_status::ready) {
        if (!held.Stopped())
            held();
    }
    done.get();
    held.Rethrow();
}

// The same where no stop can change anything anymore: one asked for is
// dropped.
template <class Call>
void PastReturn(Call call, const Step& step)
{
    HeldStop held(step);
    WhileTheSystemWorks(std::move(call), HeldStep(step, held));
}

// Puts the first `length` bytes of a file on the disk, FlushBytes at a time
// with the step between, so a slow disk does not hold the caller for the whole
// file at once; the flush at the end then has little left to do and makes the
// file's length and times last as well.
void FlushToDisk(OsFile& file, std::size_t length, const Step& step)
{
    for (std::size_t done = 0; done < length;) {
        const std::size_t piece = std::min(FlushBytes, length - done);
        if (file.FlushPiece(done, piece) != 0)
            ThrowWriteError();
        done += piece;
        if (step)
            step();
    }
    WhileTheSystemWorks(
        [&file] {
            if (file.Flush() != 0)
                ThrowWriteError();
        },
        step);
}

// A device or a pipe takes the bytes as they come; nothing is flushed.
void WriteAsTheyCome(OsFile& file, Pieces pieces, const Step& step)
{
    WriteAll(file, pieces, step);
    if (file.Close() != 0)
        ThrowWriteError();
}

// Gives the holes among the first `length` bytes of the file their room on
// the disk: zeros are written where it reads zeros already, so no byte
// changes, and the blocks the bytes written over them later need (and those
// the file system keeps to find them) are taken now. Whether the system
// could tell where the holes are.
bool FillHoles(OsFile& file, std::size_t length, const Step& step)
{
    std::vector<FileRange> holes;
    bool known = false;
    if (file.Holes(length, holes, known) != 0)
        ThrowWriteError();
    std::uint64_t largest = 0;
    for (const FileRange& hole : holes)
        largest = std::max(largest, hole.length);
    const std::string zeros(static_cast<std::size_t>(std::min<std::uint64_t>(largest, PieceBytes)), '\0');
    for (const FileRange& hole : holes) {
        if (file.Seek(hole.offset) != 0)
            ThrowWriteError();
        for (std::uint64_t left = hole.length; left > 0;) {
            const std::string_view piece(zeros.data(),
                static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size())));
            WriteAll(file, Pieces(&piece, 1), step);
            left -= piece.size();
        }
    }
    return known;
}

// Makes sure the first `length` bytes of the file will fit before any of the
// earlier file's bytes is overwritten; a full disk, a quota or the file size
// limit fails the save here, while the file holds what it held. Where the
// file system cannot reserve room, the holes of a sparse earlier file are
// filled with zeros and the new bytes past the earlier end written first,
// which takes their room; where it cannot tell where the holes are, what
// they would need is checked against the free room. Tells how many bytes
// from the start are still to be written.
std::size_t MakeRoom(OsFile& file, const FileFacts& earlier, Pieces pieces, std::size_t length, const Step& step)
{
    bool reserved = false;
    if (file.Reserve(length, reserved) != 0) {
        // A reserve that failed midway may have kept what it took.
        file.GiveBackRoom(earlier);
        ThrowWriteError();
    }
    if (reserved)
        return length;
    const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(earlier.size, length));
    try {
        const bool holesFilled = FillHoles(file, kept, step);
        if (length > kept) {
            if (file.Seek(kept) != 0)
                ThrowWriteError();
            WriteAll(file, PartOf(pieces, kept, length), step);
        }
        // The blocks the earlier file has cover its length, but for holes.
        if (!holesFilled && earlier.allocated < kept && file.FreeRoom() < kept - earlier.allocated)
            ThrowWriteError();
    } catch (...) {
        file.Cut(earlier.size);
        throw;
    }
    return kept;
}

// How a save puts its bytes into the file, and why: each reason a save
// writes the earlier file in place stands on its own.
enum class SaveWay {
    // A new file written beside the earlier one (or where the name would put
    // a file) took its place.
    ReplacedBeside,
    // A device or a pipe took the bytes as they came.
    AsTheyCame,
    // In place, because the earlier file's name may not be taken by a new
    // file: another user's file in a sticky directory such as /tmp, or one
    // whose directory the open could not tell.
    InPlaceNameNotToBeTaken,
    // In place, because the directory takes no new file: one the user may
    // not write to.
    InPlaceDirectoryTakesNoNewFile,
    // In place, because a new file would change the earlier one's owner,
    // group or permission bits: it could not be given them, or writing it
    // took some away (set-ID bits).
    InPlaceOwnerGroupOrBitsWouldChange,
    // In place, because the system refused to move the new file in place
    // where nothing could tell before (root without the right to rename
    // others' files, a security module): the earlier file is still ours to
    // write.
    InPlaceMoveRefused,
};

bool WritesInPlace(SaveWay way)
{
    return way != SaveWay::ReplacedBeside && way != SaveWay::AsTheyCame;
}

// Writes the pieces over the earlier file where it stands. Nothing of the
// earlier file changes until its room is sure and the step has had its last
// chance to stop the save. From the first overwritten byte on, the earlier
// file cannot come back, and a stop would leave a file that is neither the
// earlier one nor the new one: every byte is written, the file cut to its
// new length and flushed first, and a stop asked for on the way waits for
// that; the step keeps running meanwhile, so the caller keeps answering. A
// request from outside to end the program waits as well: where it comes
// before the first byte is overwritten, the earlier file is left as it was
// and the program ends there.
void OverwriteInPlace(const std::string& name, SaveTarget& target, Pieces pieces, const SaveSteps& steps)
{
    const Step& step = steps.step;
    if (const int error = target.OpenEarlierAgain(); error != 0)
        ThrowCreateError(name, error);
    OsFile& file = target.Earlier();
    const FileFacts& earlier = target.Facts();
    const std::size_t length = TotalSize(pieces);
    const HeldSignals signals;
    const std::size_t head = MakeRoom(file, earlier, pieces, length, step);
    const auto takeBack = [&] {
        file.GiveBackRoom(earlier);
        if (head < length)
            file.Cut(earlier.size);
    };
    if (step) {
        try {
            step();
        } catch (...) {
            takeBack();
            throw;
        }
    }
    if (signals.Arrived()) {
        takeBack();
        return;
    }

    // Ended by exit() on the way, the program still leaves the whole new
    // file: the bytes are written over once more, from the start.
    const FinishAtExit finishAtExit([&] {
        if (file.IsOpen() && file.Seek(0) == 0) {
            WriteAll(file, PartOf(pieces, 0, length), {});
            file.Cut(length);
            file.Flush();
        }
    });
    HeldStop held(steps.Finishing());
    const Step heldStep = HeldStep(steps.Finishing(), held);
    if (file.Seek(0) != 0)
        ThrowWriteError();
    WriteAll(file, PartOf(pieces, 0, head), heldStep);
    if (file.Cut(length) != 0)
        ThrowWriteError();
    target.AfterOverwrite();
    FlushToDisk(file, length, heldStep);
    target.Done();
    if (file.Close() != 0)
        ThrowWriteError();
    if (!steps.finishing)
        held.Rethrow();
}

// The one place a save's way is chosen. A device or a pipe takes the bytes
// as they come; anything else is written to a new file beside the earlier
// one and put in its place, unless the new file could not stand in for the
// earlier one. Tells the way the save took, done by then, or why the
// earlier file is to be written in place instead: the new file is gone
// again then, before that is tried.
SaveWay ReplaceUnlessInPlace(const std::string& name, SaveTarget& target, Pieces pieces, const SaveSteps& steps)
{
    const Step& step = steps.step;
    if (target.Exists() && target.Facts().kind != FileKind::Regular) {
        WriteAsTheyCome(target.Earlier(), pieces, step);
        target.Done();
        return SaveWay::AsTheyCame;
    }
    if (target.Exists() && !target.NameMayBeTaken())
        return SaveWay::InPlaceNameNotToBeTaken;
    if (const int error = target.MakeNewFile(); error != 0) {
        // A directory we may not write to can still hold a file we may write.
        if (!target.Exists() || !SaveTarget::InPlaceMayDo(error))
            ThrowCreateError(name, error);
        return SaveWay::InPlaceDirectoryTakesNoNewFile;
    }
    // Ended by exit() on the way, the program leaves no new file behind.
    const FinishAtExit dropAtExit([&target] { target.DropNewFile(); });
    const auto inPlace = [&target](SaveWay why) {
        target.DropNewFile();
        return why;
    };
    try {
        if (target.Exists() && !target.NewStandsIn())
            return inPlace(SaveWay::InPlaceOwnerGroupOrBitsWouldChange);
        WriteAll(target.New(), pieces, step);
        if (target.Exists() && !target.NewStillStandsIn())
            return inPlace(SaveWay::InPlaceOwnerGroupOrBitsWouldChange);
        // Every byte on the disk before the name moves to it.
        FlushToDisk(target.New(), TotalSize(pieces), step);
        if (target.New().Close() != 0)
            ThrowWriteError();
        if (const int error = target.PutNewInPlace(); error != 0) {
            if (!target.Exists() || !SaveTarget::InPlaceMayDo(error))
                ThrowCreateError(name, error);
            return inPlace(SaveWay::InPlaceMoveRefused);
        }
    } catch (...) {
        // Removing a big file takes the system a while as well.
        PastReturn([&target] { target.DropNewFile(); }, step);
        throw;
    }
    // The save is done. The move is made to last, and the earlier file,
    // which a big one takes a while to give back, let go of.
    PastReturn([&target] { target.Settle(); }, steps.Finishing());
    return SaveWay::ReplacedBeside;
}

// Opens the file to read it, refusing what ReadFileBytes refuses, and waits
// for a named pipe's first writer. What the system says of the file.
FileFacts OpenToRead(OsFile& file, const std::string& name, const ReadOptions& options)
{
    if (const int error = file.OpenForReading(name); error != 0)
        ThrowOpenError(name, error);
    FileFacts facts;
    if (const int error = file.Describe(facts); error != 0)
        ThrowOpenError(name, error);
    if (facts.kind == FileKind::Directory)
        ThrowOpenError(name, IsADirectoryError());
    if (facts.kind == FileKind::Pipe) {
        // Until a writer has come the pipe reads as ended, and what a writer
        // coming a moment later writes would be lost.
        while (!file.WaitForAWriter(WaitMs)) {
            if (options.step)
                options.step();
        }
    }
    if (facts.kind == FileKind::Regular && facts.size > options.mostBytes && !options.untilNul)
        ThrowOpenError(name, NoMemoryError());
    return facts;
}

// The one loop of a read, from where the file stands to its end (or its
// first NUL with untilNul), PieceBytes or less at a time with the step
// after each, and while a pipe or a device keeps the read waiting. `room`
// gives the memory for each read, as much as the size it is handed or less
// (it makes the size smaller then); `got` is told what of it is kept,
// nothing where nothing came.
template <class Room, class Got>
void ReadPieces(OsFile& file, const std::string& name, const ReadOptions& options, Room room, Got got)
{
    std::size_t total = 0;
    for (;;) {
        std::size_t piece = PieceBytes;
        char* const into = room(piece);
        const Transfer read = file.Read(into, piece);
        if (read.later) {
            got(std::string_view());
            file.WaitReady(false, WaitMs);
            if (options.step)
                options.step();
            continue;
        }
        if (read.error != 0)
            ThrowOpenError(name, read.error);
        if (read.bytes == 0) {
            got(std::string_view());
            return;
        }
        std::string_view kept(into, read.bytes);
        const std::size_t nul = options.untilNul ? FindByte(kept, '\0') : std::string_view::npos;
        if (nul != std::string_view::npos)
            kept = kept.substr(0, nul);
        total += kept.size();
        got(kept);
        if (nul != std::string_view::npos)
            return;
        if (total > options.mostBytes)
            ThrowOpenError(name, NoMemoryError());
        if (options.step)
            options.step();
    }
}

} // namespace

std::size_t MemoryForInput()
{
    return MemoryLeft() / 4;
}

std::string ReadFileBytes(const std::string& name, const ReadOptions& options)
{
    OsFile file;
    const FileFacts facts = OpenToRead(file, name, options);
    std::string bytes;
    try {
        // A regular file's size is known: room for it and one byte more, in
        // which the end shows, and nothing is moved while it is read.
        if (facts.kind == FileKind::Regular && facts.size > 0)
            bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(facts.size, options.mostBytes)) + 1);
        std::size_t start = 0;
        ReadPieces(
            file, name, options,
            [&bytes, &start](std::size_t& piece) {
                start = bytes.size();
                const std::size_t room = bytes.capacity() - start;
                if (room > 0)
                    piece = std::min(room, piece);
                bytes.resize(start + piece);
                return bytes.data() + start;
            },
            [&bytes, &start](std::string_view got) { bytes.resize(start + got.size()); });
        // Much more room than text is left after a cut at a NUL, or after a
        // short read from a pipe or a device into a whole piece of room.
        if (bytes.capacity() - bytes.size() > bytes.size())
            bytes.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        ThrowOpenError(name, NoMemoryError());
    }
    return bytes;
}

int ReadFilePieces(const std::string& name, const ReadOptions& options, const PieceOfAFile& each, int passes)
{
    OsFile file;
    const FileFacts facts = OpenToRead(file, name, options);
    if (facts.kind != FileKind::Regular)
        passes = 1;
    std::string buffer;
    try {
        buffer.resize(PieceBytes);
    } catch (const std::bad_alloc&) {
        ThrowOpenError(name, NoMemoryError());
    }
    for (int pass = 0; pass < passes; ++pass) {
        if (pass > 0) {
            if (const int error = file.Seek(0); error != 0)
                ThrowOpenError(name, error);
        }
        ReadPieces(
            file, name, options, [&buffer](std::size_t&) { return buffer.data(); },
            [&each, pass, passes](std::string_view got) {
                if (!got.empty())
                    each(pass, passes, got);
            });
    }
    return passes;
}

void WriteFileBytes(const std::string& name, std::string_view bytes, const SaveSteps& steps)
{
    const std::string_view pieces[] = {bytes};
    WriteFileBytes(name, pieces, steps);
}

void WriteFileBytes(const std::string& name, Pieces pieces, const SaveSteps& steps)
{
    SaveTarget target;
    if (const int error = target.Open(name); error != 0)
        ThrowCreateError(name, error);
    if (WritesInPlace(ReplaceUnlessInPlace(name, target, pieces, steps)))
        OverwriteInPlace(name, target, pieces, steps);
}

std::string AbsolutePath(const std::string& name)
{
    return FullPath(name);
}

std::string OsErrorText(int error)
{
    std::string text = SystemErrorText(error);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= 0x20 || text.back() == '.'))
        text.pop_back();
    return text;
}

} // namespace bytrow
