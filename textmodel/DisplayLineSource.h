#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversions/LineSource.h"
#include "conversions/Step.h"
#include "textmodel/TextModel.h"

namespace bytrow {

// The lines a memo displays as the commands read them, and the one reader
// of them: a memo's rows (a line that wraps counts once per row; an empty
// last line, of an empty text or one that ends with a line break, does not
// count), each without its line break and cut to its first LineLimit bytes.
// Each line is read as the text stands when it is asked for; reading the
// lines in order reads on from the last, millions of short lines by a plain
// scan. Rows not laid out yet are laid out first, a slice at a time with
// `step` between: the step may change the text, and the layout then goes on
// with the new one. The version tells a command that has read lines ahead
// when they may have changed: an edit, or more of the layout worked out.
class DisplayLineSource : public LineSource {
public:
    // A displayed line is read up to this many bytes.
    static constexpr std::size_t LineLimit = 4096;

    explicit DisplayLineSource(TextModel& model, Step step = {});

    std::size_t Count() override;
    // Line j; a line past the end reads as empty. The view is good until the
    // next read or edit.
    std::string_view Line(std::size_t j) override;
    void ReadLines(std::size_t first, std::size_t count, LineList& lines) override;
    void ReadViews(std::size_t first, std::size_t count, std::vector<std::string_view>& views) override;
    // Lines that show whole, stand on one side of the text's gap and are no
    // longer than LineLimit, read on from line `first` as one span; any
    // other line alone.
    std::size_t ReadSpan(std::size_t first, std::size_t most, std::string_view& span) override;
    std::size_t MostBytes() override;
    std::optional<std::uint64_t> Version() override;

    // Line j as the rows stand, without laying out any further: the rows of
    // lines not laid out yet count as one each (see TextModel::DisplayLines).
    std::string_view LineAsLaidOut(std::size_t j);

private:
    // The row of displayed line j, read on from the row read last.
    const TextModel::Row& SeekRow(std::size_t j);
    // Moves the row read last on to the next line, when that line shows
    // whole and stands on one side of the gap.
    bool NextWholeLine();
    // Moves the row read last on by up to `most` lines that show whole and
    // stand on one side of the gap, handing each to `each` as a
    // std::string_view without its line break; returns how many. An `each`
    // that returns a bool stops the reading before the line it returns false
    // for. The row's number, readRow_, is left to the caller.
    template <class Each>
    std::size_t ReadOnWhole(std::size_t most, Each each);
    // Reads on from the row read last, a line that shows whole at a time,
    // into lines[i] up to lines[limit - 1] by `put(lines[k], line)`, while
    // the lines stand on one side of the gap; returns how many it read.
    template <class Lines, class Put>
    std::size_t ReadWholeLines(Lines& lines, std::size_t i, std::size_t limit, Put put);
    // Lines first to first + count - 1 into `lines`, each by `put`.
    template <class Lines, class Put>
    void ReadDisplayed(std::size_t first, std::size_t count, Lines& lines, Put put);

    TextModel& model_;
    Step step_;
    // The row read last (read_, row readRow_), to read on from, and the
    // model's LinesVersion() when it was read.
    std::uint64_t readVersion_ = ~std::uint64_t{0};
    std::size_t readRow_ = 0;
    // No line before this one shows as more than one row, from read_ on.
    std::size_t readStop_ = 0;
    TextModel::Row read_;
    // A line that spans the text's gap, read whole.
    std::string scratch_;
};

} // namespace bytrow
