#pragma once

#include <memory>
#include <string>

#include "system/OsFile.h"

namespace bytrow {

// The system's side of one save: the earlier file a name stands for, the
// new file made beside it, and the directory they share. The save's rules
// (what is tried in which order, and what a failure leaves) are those of
// WriteFileBytes; this class only carries out each move, and tells every
// failure by the system's own error code.
//
// Unless the new file was put in place (or the save is marked done), the new
// file is removed when the target goes, and so is an earlier file the open
// made (the target of a dangling link).
class SaveTarget {
public:
    SaveTarget();
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;
    ~SaveTarget();

    // Opens the file `name` stands for to write it, resolved by the system
    // as any program's open would be: links are followed, with the checks
    // the system makes on them, and a save is refused wherever a program of
    // the same user writing the file would be. A file another program holds
    // locked (on Windows: open) is refused. A name that stands for no file
    // yet is no failure. 0 or the system's error.
    int Open(const std::string& name);

    // Whether there is an earlier file (a regular file, a device, a pipe).
    bool Exists() const;
    // Read when it was opened.
    const FileFacts& Facts() const;
    OsFile& Earlier();

    // Whether a new file may take the earlier file's name and stand in for
    // it there (POSIX: not another user's file in a sticky directory such
    // as /tmp, nor a file whose directory the open could not tell).
    bool NameMayBeTaken() const;

    // Makes the new file beside the earlier one (or where the name would
    // put a file), held so that no other save takes it for one left behind;
    // files of that kind left behind by saves that were killed are removed
    // first. 0 or the system's error.
    int MakeNewFile();
    OsFile& New();

    // Gives the new file what it needs to stand in for the earlier one
    // (POSIX: the owner, the group and the permission bits) and tells
    // whether it has it; StillStandsIn asks again once it has been written,
    // which can clear set-ID bits.
    bool NewStandsIn();
    bool NewStillStandsIn();

    // Puts the new file, already closed, in the earlier file's place in one
    // move. 0 or the system's error; either way, the earlier file is left
    // whole.
    int PutNewInPlace();

    // Once the new file is in place: makes the move last across a power cut
    // and lets go of the earlier file (which, for a big file, the system
    // takes a while to give back). Waits on the disk: may run on a thread
    // of its own.
    void Settle();

    // Removes the new file now. Waits on the disk as Settle does.
    void DropNewFile();

    // The earlier file, open to be written in place: where putting the new
    // file in place was refused after the earlier file was let go, it is
    // opened again. 0 or the system's error.
    int OpenEarlierAgain();

    // What writing the earlier file in place took from it, given back where
    // the system lets the user (POSIX: the set-ID bits).
    void AfterOverwrite();

    // The earlier file holds the saved bytes: nothing is removed anymore.
    void Done();

    // Whether a refusal to make or to place the new file leaves the earlier
    // file to be written in place: the user may not make files there, not
    // that the disk failed.
    static bool InPlaceMayDo(int error);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace bytrow
