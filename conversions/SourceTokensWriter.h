#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "conversions/Step.h"

namespace bytrow {

// Hands on a text as it is written, a run at a time in the text's order,
// each run as it stays in the text: the runs one after the other are the
// whole text. A run may end anywhere, a CR LF cut in two included.
using TextWritten = std::function<void(std::string_view run)>;

// Makes the text SourceTokensText makes of some bytes (see SourceSplitting.h)
// from those bytes handed to it a piece at a time, the pieces cut anywhere:
// a CR LF, or a value, may be cut in two, and the last value is known only
// once the last piece is in. Nothing is kept of a piece once it is written,
// so the text alone takes memory.
//
// Each piece is handed to Write, one after the other, and Finish gives the
// text. Where the pieces can be had twice (a file on a disk), each is handed
// to Count first, and Reserve then makes room for the whole text at once;
// without that the text grows as it comes.
//
// Given a TextWritten, the writer hands it the text as it becomes sure, in
// runs up to the last space written (what follows it may yet be cut back),
// and the rest from Finish: whoever follows the text (its line index) reads
// each run while it is fresh in memory, not the whole text again after.
class SourceTokensWriter {
public:
    explicit SourceTokensWriter(TextWritten written = {});

    // Counts the bytes the piece adds to the text, at most.
    void Count(std::string_view piece);

    // Makes room for the bytes counted and `extra` more, in memory made a
    // few megabytes at a time with `step` between (see ReserveBig).
    void Reserve(std::size_t extra, const Step& step = {});

    // Adds the piece to the text.
    void Write(std::string_view piece);

    // The text of every piece written. The writer holds nothing after.
    std::string Finish();

private:
    // Writes a part of a piece (one that ends inside no CR LF) with its line
    // breaks as CR LF, and its spaces too with SpacesBreak.
    template <bool SpacesBreak>
    void WritePart(std::string_view part);
    // Hands `written_` the text from handed_ to `end`.
    void Hand(std::size_t end);

    TextWritten written_;
    // The text so far handed to written_.
    std::size_t handed_ = 0;

    // The text so far: its first length_ bytes.
    std::string text_;
    std::size_t length_ = 0;
    // The bytes counted so far.
    std::size_t counted_ = 0;
    // The last byte counted, and the last written, is a CR: an LF at the
    // start of the next piece is the rest of its line break.
    bool countedCr_ = false;
    bool wroteCr_ = false;
    // A NUL was counted, or written: nothing from it on is wanted.
    bool countEnded_ = false;
    bool ended_ = false;
    // Where in the text what follows the last space starts, and where its
    // last byte that is no line end, blank or control byte (above 0x20)
    // ends: the last value, once no space follows.
    std::size_t afterLastSpace_ = 0;
    std::size_t lastValueEnd_ = 0;
};

} // namespace bytrow
