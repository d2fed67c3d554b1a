// The model through thousands of seeded random edits, undos, redos, appends
// (kept and cancelled), whole texts and widths, against a plain string with
// its history kept whole and the plain row splitter (NaiveRows).

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/NaiveRows.h"
#include "tests/support/Sanitized.h"
#include "textmodel/Advances.h"
#include "textmodel/TextModel.h"

namespace bytrow::test {

namespace {

// Drives the model and a plain mirror of it through the same steps: Edit changes both alike, and
// ExpectTheSame then asks the model for its text, rows and places and compares them with the
// mirror's. The mirror is text_ with whole texts in undo_ and redo_, laid out by the naive
// splitter at advances_ and wrapWidth_. The seed settles every draw, so a failing step comes back
// on the next run.
class RandomEdits : public ::testing::TestWithParam<unsigned> {
protected:
    // random_ must be declared before model_, because its first draw, 1 to 300, is the model's
    // argument.
    RandomEdits() : random_(GetParam()), model_(1 + random_() % 300) {}

    // Gives 0 to n - 1, and 0 without a draw when n is 0. A plain remainder of mt19937 gives the
    // same edits with every standard library, which the standard distributions do not promise.
    std::size_t Pick(std::size_t n) { return n == 0 ? 0 : random_() % n; }

    // Units count pieces, not bytes. Neighbouring pieces can join, so a "\r" followed by a "\n"
    // becomes one line break.
    std::string Bytes(std::size_t units)
    {
        static const std::array<std::string, 12> pieces{"a", "W", " ", "\r\n", "\n", "\r", "word ", "xxxxxxxxxxxx",
            "55 8B ", "\t", "\x01\xff", "  "};
        std::string bytes;
        for (std::size_t i = 0; i < units; ++i)
            bytes += pieces[Pick(pieces.size())];
        return bytes;
    }

    void SetWidths()
    {
        std::array<std::int32_t, 256> widths{};
        // No byte has a width of 0. A byte can be up to three pixels wide and the wrap width a
        // fraction of one, so some bytes fit in no row.
        for (auto& width : widths)
            width = static_cast<std::int32_t>(1 + Pick(3 * Advances::Unit));
        widths['\t'] = static_cast<std::int32_t>(1 + Pick(8 * Advances::Unit));
        advances_ = Advances(widths);
        // One time in four the width is 0, which wraps nothing; only then is WidestRow expected to
        // be other than 0.
        wrapWidth_ = Pick(4) == 0 ? 0 : static_cast<std::int64_t>(1 + Pick(40 * Advances::Unit));
        model_.SetLayout(advances_, wrapWidth_);
    }

    // One step of the model and of the plain string alike.
    void Edit()
    {
        switch (Pick(9)) {
        case 0:
        case 1:
        case 2: {
            const std::size_t pos = Pick(text_.size() + 1);
            // Takes away at most 12 bytes and never past the end: with 5 bytes left after pos, the
            // length is 0 to 5.
            const std::size_t length = Pick(std::min<std::size_t>(text_.size() - pos, 12) + 1);
            const std::string bytes = Bytes(Pick(5));
            if (length == 0 && bytes.empty())
                return;
            // Comes before the text changes, since it is the old text that goes into the history.
            Done();
            model_.Replace(pos, length, bytes);
            text_.replace(pos, length, bytes);
            return;
        }
        case 3:
            if (!undo_.empty()) {
                redo_.push_back(text_);
                text_ = undo_.back();
                undo_.pop_back();
            }
            // Called with an empty history too: the mirror then stays as it is, and so must the
            // model.
            model_.Undo();
            return;
        case 4:
            if (!redo_.empty()) {
                undo_.push_back(text_);
                text_ = redo_.back();
                redo_.pop_back();
            }
            model_.Redo();
            return;
        case 5: {
            // Now and then a text of many blocks.
            const std::string bytes = Bytes(Pick(10) == 0 ? 8000 : Pick(80));
            Done();
            model_.SetText(bytes);
            text_ = bytes;
            return;
        }
        case 6: {
            // Settled once, before the first batch. After a break or in an empty text each line
            // brings its break behind it, otherwise in front: lines x and y make "ab\r\n" into
            // "ab\r\nx\r\ny\r\n", but "ab" into "ab\r\nx\r\ny".
            const bool afterBreak = text_.empty() || text_.back() == '\r' || text_.back() == '\n';
            std::string appended;
            model_.BeginAppend();
            for (std::size_t batch = Pick(3) + 1; batch > 0; --batch) {
                LineList lines;
                for (std::size_t line = Pick(4); line > 0; --line) {
                    std::string bytes = Bytes(Pick(3));
                    // A line holds no line break.
                    std::erase_if(bytes, [](char c) { return c == '\r' || c == '\n'; });
                    lines.push_back(bytes);
                    appended += afterBreak ? bytes + "\r\n" : "\r\n" + bytes;
                }
                model_.AppendLines(lines);
            }
            // A cancelled append leaves text and history alone, the texts to redo included.
            if (Pick(2) == 0) {
                model_.CancelAppend();
            } else {
                model_.EndAppend();
                // All batches together are one step to undo. An append without a line is no step
                // and keeps redo_; a single empty line is one, as its break alone fills appended.
                if (!appended.empty()) {
                    undo_.push_back(text_);
                    redo_.clear();
                    text_ += appended;
                }
            }
            return;
        }
        case 7:
            SetWidths();
            return;
        default:
            model_.AdvanceLayout(Pick(200));
            return;
        }
    }

    // A step is about to be made.
    void Done()
    {
        undo_.push_back(text_);
        redo_.clear();
    }

    // Changes what it checks: it completes the layout, and its draw from random_ shifts the edits
    // that follow.
    void ExpectTheSame(int step)
    {
        ASSERT_EQ(model_.Text(), text_) << "step " << step;
        // Lines not laid out yet count as one row each, so the rows can be compared only after
        // this.
        model_.CompleteLayout();
        const std::vector<RowRange> rows = NaiveRows(text_, advances_, wrapWidth_);
        ASSERT_EQ(model_.Rows(), rows.size()) << "step " << step;
        TextModel::Row row = model_.RowAt(0);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(RowRange(row.start, row.end), rows[r]) << "row " << r << " at step " << step;
            ASSERT_EQ(model_.RowOf(row.start), r) << "row " << r << " at step " << step;
            // Inside a wrapped line the end of one row is also the start of the next. RowOf gives
            // the later row, and with true the earlier: for "abc" and "def", place 3 is in row 1,
            // or row 0 with true.
            if (!row.lastPiece) {
                ASSERT_EQ(model_.RowOf(row.end, true), r) << "row " << r << " at step " << step;
            }
            row = model_.NextRow(row);
        }
        // The loop above went from row to row; this one is found by its number alone.
        const std::size_t r = Pick(rows.size());
        const TextModel::Row at = model_.RowAt(r);
        ASSERT_EQ(RowRange(at.start, at.end), rows[r]) << "row " << r << " at step " << step;
        // The empty row after a last line break is not a display line: "abc\r\n" has two rows and
        // one display line, an empty text one row and none.
        const bool emptyLast = text_.empty() || text_.back() == '\r' || text_.back() == '\n';
        ASSERT_EQ(model_.DisplayLines(), rows.size() - (emptyLast ? 1 : 0)) << "step " << step;
        ASSERT_NO_THROW(model_.CheckInvariants()) << "step " << step;
        ExpectWidths(rows, step);
    }

    // Places across rows and their widths, against the pen walked; the
    // widest row of a memo that wraps nothing. Its samples come from a
    // random source of their own, so the seeds make the edits they always
    // made.
    void ExpectWidths(const std::vector<RowRange>& rows, int step)
    {
        const auto Pick = [this](std::size_t n) { return n == 0 ? 0 : samples_() % n; };
        std::int64_t widest = 0;
        for (const auto& [start, end] : rows)
            widest = std::max(widest, NaivePlaces(text_, start, end, advances_).back());
        ASSERT_EQ(model_.WidestRow(), wrapWidth_ == 0 ? widest : 0) << "step " << step;
        for (int i = 0; i < 4; ++i) {
            const std::size_t r = Pick(rows.size());
            const auto [start, end] = rows[r];
            const std::vector<std::int64_t> xs = NaivePlaces(text_, start, end, advances_);
            const TextModel::Row row = model_.RowAt(r);
            // The end of the row is a place too, hence the + 1.
            const std::size_t pos = start + Pick(end - start + 1);
            ASSERT_EQ(model_.XInRow(row, pos), xs[pos - start]) << "row " << r << " at step " << step;
            // Reaches up to 19 units past the row's end, so even an empty row is asked for a place
            // beyond it.
            const auto x = static_cast<std::int64_t>(Pick(static_cast<std::size_t>(xs.back()) + 20));
            ASSERT_EQ(model_.PlaceInRow(row, x), start + NaiveNearest(xs, x)) << "row " << r << " at step " << step;
        }
    }

    std::mt19937 random_;
    std::mt19937 samples_{GetParam()};
    TextModel model_;
    Advances advances_;
    std::int64_t wrapWidth_ = 0;
    std::string text_;
    // The latest text is at the back of both lists.
    std::vector<std::string> undo_;
    std::vector<std::string> redo_;
};

TEST_P(RandomEdits, ModelMatchesThePlainTextAndRows)
{
    // Needed before the first step, so that the model and the naive splitter start from the same
    // widths.
    SetWidths();
    for (int step = 0; step < (Sanitized ? 300 : 1500); ++step) {
        Edit();
        // Checked now and then only, so that edits also meet a layout that is
        // not done.
        if (Pick(4) == 0) {
            // A failed ASSERT only leaves the function it stands in; this ends the test at the
            // first step that differs.
            ASSERT_NO_FATAL_FAILURE(ExpectTheSame(step));
        }
    }
    ExpectTheSame(-1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Values(1u, 2u, 3u, 20261214u));

} // namespace

} // namespace bytrow::test
