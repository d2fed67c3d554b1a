#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <Qsci/qsciscintilla.h>

#include "app/TMemoMeasure.h"
#include "lineview/DisplayLineMap.h"
#include "conversions/LineList.h"

class QEvent;
class QKeyEvent;
class QPaintEvent;
class QResizeEvent;
class QShowEvent;
class QWheelEvent;

namespace bytrow {

// A plain multi-line memo on a QScintilla editor: 8-bit text stored byte for
// byte, CR LF line breaks, no margins, no folding; Tab moves the focus.
// Besides the whole text it shows its text as lines, the way the memo
// displays them (a wrapped line counts once per displayed piece).
//
// Line breaks: Enter and paste put CR LF into the text, but text set or
// pasted from elsewhere may hold a lone CR or a lone LF. The memo shows each
// of them as a line break too, so each ends a line here as CR LF does.
class TMemo : public QsciScintilla {
    Q_OBJECT

public:
    enum class Wrapping { Words, None };

    TMemo(Wrapping wrapping, QWidget* parent);

    // The whole text, byte for byte. Replacing it is one step to undo, which
    // brings back the text it replaced.
    std::string Text() const;
    // A big text goes in by pieces with `step` between them; when the step
    // throws, the text it replaced comes back and the exception goes on.
    void SetText(std::string_view text, const std::function<void()>& step = {});

    // Runs between the lines measured while the memo works out its lines
    // (LineCount, Line, ReadLines after a change); the previous one is
    // returned. The step may throw to stop the work.
    std::function<void()> SetWorkStep(std::function<void()> step);

    // The whole text where the editor keeps it, without a copy: valid until
    // the memo changes.
    std::string_view TextView() const;

    // The number of displayed lines; an empty last line is not counted, so an
    // empty memo has none and a text ending with CR LF has no extra line.
    // The wrapping memo wraps at the width it has on screen; until it has
    // been shown once it has none, and its lines are the lines of its text.
    std::size_t LineCount();

    // Displayed line j without its line break, cut to its first 4,096 bytes.
    // A line past the end reads as empty. The view is valid until the memo
    // changes or Line is called again.
    std::string_view Line(std::size_t j);

    // All displayed lines, first to last (as Line gives them).
    LineList Lines();

    // Displayed lines first to first + count - 1 (as Line gives them) into
    // `lines`, whose strings are reused.
    void ReadLines(std::size_t first, std::size_t count, LineList& lines);

    // Appends each line in one edit: when the text is empty or ends with a
    // line break, every line followed by CR LF; otherwise CR LF before every
    // line, so the text then ends without a line break. One undo step takes
    // the lines back. Like SetText it reports the change by textChanged()
    // and linesChanged(), not by QScintilla's SCN_MODIFIED, and the memo
    // itself tells an assistive technology of it (see NoticeChange).
    void AppendLines(const LineList& lines);

    // The same for lines that come in batches, without ever holding all of
    // them at once: BeginAppend, then AppendBatch for each batch, then
    // EndAppend. All of them go in as one edit and one undo step; where the
    // text ended when BeginAppend ran decides how every line is joined.
    void BeginAppend();
    void AppendBatch(const LineList& lines);
    void EndAppend();
    // Ends the append taking back every line of it.
    void CancelAppend();

    // Has the editor make room for `bytes` more bytes of text in one step,
    // so that text appended in many pieces does not make it grow again and
    // again (each time copying all it holds).
    void MakeRoom(std::size_t bytes);

    // Selects displayed line j and scrolls it into view.
    void SelectLine(std::size_t j);

protected:
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    long MuteChangeNotices();
    void UnmuteChangeNotices(long mask);
    // Tells an assistive technology, if one listens, that `removed` went and
    // `inserted` came at `position`.
    void NoticeChange(std::size_t position, std::string_view removed, std::string_view inserted);
    // Tells it where the caret and the selection are, when they moved.
    void NoticeCaret();
    // Turns the editor's wrapping off while no line of `text`, the memo's
    // new text, can reach the width, and on otherwise.
    void SuspendWrapFor(std::string_view text);
    // Turns it back on when a line that an edit at `position` touched, with
    // `inserted` bytes new there, can reach the width.
    void ResumeWrapIfEditReaches(std::size_t position, std::size_t inserted);
    void SetWrapSuspended(bool suspended);
    void KeepScrollBars();
    // Styles the text up to position `end`, as the editor asks before it
    // lays out or draws it.
    void StyleTo(std::size_t end);
    void ApplyFont();
    void ForgetLayout();
    bool MapIsCurrent() const;
    void UpdateDisplayMap();
    DisplayLineMap::Range DisplayRange(std::size_t j);

    const Wrapping wrapping_;
    long mutedLines_ = 0;

    std::function<void()> workStep_;
    long noticedCaret_ = -1;
    std::pair<long, long> noticedSelection_{-1, -1};
    // Edits seen, so a map made while events are handled can tell whether
    // the text changed under it.
    std::uint64_t edits_ = 0;
    bool building_ = false;
    bool layoutForgotten_ = false;
    // The wrapping memo with the editor's wrapping off, as no line can wrap.
    bool wrapSuspended_ = false;
    bool switchingWrap_ = false;

    // The append between BeginAppend and EndAppend.
    bool appendEndsWithBreak_ = false;
    bool appendEditing_ = false;
    std::size_t appendStart_ = 0;
    long appendNotices_ = 0;
    std::string appendBytes_;

    // What the line view needs to know of the editor's wrapping.
    TMemoMeasure measure_;

    // The display map, made in one pass over the text when first needed
    // after a change of the text, the width or the font.
    bool mapValid_ = false;
    bool widthChanged_ = true;
    DisplayLineMap map_;
};

} // namespace bytrow
