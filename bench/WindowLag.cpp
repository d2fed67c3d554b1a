// How long each command keeps the real window busy, and the longest stretch
// in that time during which the window does not handle its events, on a real
// X display with a window manager (bench/lag.sh runs it under Xvfb and
// openbox, once as it is and once with an accessibility client listening).
//
//   window_lag [--tsv FILE]   every input, each in a process of its own, then
//                             one table; --tsv also writes the rows to FILE
//   window_lag --case NAME    one input in this process: "row" and "info"
//                             lines, tab-separated (what the first form reads),
//                             and "stretch_at" lines: where each row's longest
//                             stretch began and ended, in ns of the monotonic
//                             clock, to find it in a profile
//                             (perf record -k CLOCK_MONOTONIC)
//
// For each input a fresh TForm1 is shown, a.txt is written into a scratch
// directory, and the commands' buttons are clicked one after the other: each
// as soon as the window has been idle for a while after the one before, or,
// where the input says so, a second after the one before has returned. After
// the load of the one long line, a key is typed in the middle of it. Then,
// for the long line in either memo and for 100 MB of values in Memo1, what a
// person does in a memo, each a step of its own: the keys that move and
// select, a key typed, a click, a drag, a wheel turned down (and sideways in
// Memo2), clicks on the scroll bars and their thumbs dragged, Select All and
// Delete from the context menu, Ctrl+C, Undo and Redo, and a paste of 20 MB.
// "clipboard-64mb" pastes 64 MB of values into Memo2, copies them there,
// pastes them into Memo1, cuts them from Memo2 and drops 64 MB more on it.
// "rounds-100mb" clicks the four buttons five times over and notes the
// process's resident memory after each.
//
// What is measured, inside the program, from the event dispatcher:
//   work      from the click until the window is idle again: the dispatcher
//             has blocked with nothing to do for LAG_QUIET_MS. The memo
//             goes on laying out its rows in idle slices after a command;
//             that counts, up to the last work before the quiet.
//   stretch   the longest time between two consecutive looks at the events:
//             the dispatcher's awake and aboutToBlock signals. The time it
//             then spends blocked waiting for something to happen is not a
//             stretch without events (the window answers at once), so a
//             blocked wait ends at the first event delivered after it (or at
//             awake). Before a wait, the glib dispatcher sends aboutToBlock
//             and only sends awake after it has dispatched what woke it, so
//             without that the stretches would include idle time.
//   raw       the same without taking out the blocked waits (for comparison).
//   progress  how many times a progress box (QProgressDialog) showed; it is
//             never cancelled.
//   shown     for a key: from the key until the window next looks at its
//             events after the first paint of the memo with the key's byte
//             in its text (the paint is on the screen by then), and the
//             longest stretch in that time.
// The information box of "Sqve B.bin" and any failure box are closed by their
// button as soon as they show; a failure's text is noted.
//
// A click is a mouse press and release at the button's centre, delivered as
// input from the display is, from a call posted to the window's thread at
// the time of the click: it is handled when the window next looks at its
// events. Each command runs once.
//
// The key: the memo gets the focus and the caret goes to the middle of its
// text (TMemo::SetCaret), both on the window's thread; once the window is
// idle again, a press and release of "x" is delivered to the memo as input
// from the display is, from a call posted at the time of the key.
//
// Environment:
//   LAG_CAP_S     seconds a command may run before it is cut and reported as
//                 "> N s" (default 150)
//   LAG_QUIET_MS  idle time that ends a command's work (default 300)
//   LAG_CASES     comma-separated names of the inputs to run (default all):
//                 hex-819200, hex-3276800, hex-33554432, plain-hex-1mb,
//                 random-20mb, line-20mb, line-20mb-memo2,
//                 hex-33554432-memo1, clipboard-64mb, rounds-100mb

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "BenchData.h"
#include "TempDirectory.h"
#include "app/Application.h"
#include "memo/TMemo.h"
#include "app/Unit1.h"
#include "conversions/Exception.h"
#include "conversions/FileIo.h"

namespace bytrow {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double EnvNumber(const char* name, double fallback)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return fallback;
    const double number = std::atof(value);
    return number > 0 ? number : fallback;
}

// ---- The inputs -------------------------------------------------------------------

// The four buttons, a key typed in the middle of Memo1's text, and what a
// person does in a memo (an Act).
enum class Command { Load, Rows, SaveText, SaveBinary, Key, Act };

const char* CommandLabel(Command command)
{
    switch (command) {
    case Command::Load: return "load A.txt";
    case Command::Rows: return "-->>";
    case Command::SaveText: return "Save B.txt";
    case Command::SaveBinary: return "Sqve B.bin";
    case Command::Key: return "key in the middle";
    case Command::Act: return "?";
    }
    return "?";
}

// The longest a typed key may take to show.
constexpr double KeyShownLimitMs = 50;

// What a person does on the window, run on the window's thread and
// delivered as input from the display is.
using Act = std::function<void(TForm1&)>;

struct Step {
    Command command;
    // Clicked a second after the step before has returned, busy or not;
    // otherwise once the window is idle after it.
    bool secondAfterPrevious = false;
    // For Command::Act: its name and what it does.
    std::string label{};
    Act act{};
    // Done before the step, on the window's thread, and not measured (the
    // clipboard filled by another program, say); the window is idle after.
    Act prepare{};
};

std::string StepLabel(const Step& step)
{
    return step.command == Command::Act ? step.label : CommandLabel(step.command);
}

struct Input {
    const char* name;
    const char* label;
    std::function<std::string()> text;
    std::vector<Step> steps;
    // Each row notes how much memory the process holds after the step, and
    // how much text the memos hold.
    bool notesMemory = false;
};

constexpr std::size_t Mb = std::size_t{1} << 20;

// ---- What a person does in a memo -------------------------------------------------------

// The resident memory of this process, in MB.
long ResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6) / 1024;
    return -1;
}

TMemo* MemoOf(TForm1& form, int memo)
{
    return memo == 1 ? form.Memo1 : form.Memo2;
}

Step Do(std::string label, Act act, Act prepare = {})
{
    return {Command::Act, false, std::move(label), std::move(act), std::move(prepare)};
}

// A key with its modifiers, in memo 1 or 2, which has the focus.
Act Key(int memo, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return [=](TForm1& form) {
        TMemo* target = MemoOf(form, memo);
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(target, key, modifiers);
    };
}

// A click at a place of the memo's view, as fractions of its width and height.
Act ClickIn(int memo, double x, double y)
{
    return [=](TForm1& form) {
        QWidget* view = MemoOf(form, memo)->viewport();
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
            QPoint(static_cast<int>(view->width() * x), static_cast<int>(view->height() * y)));
    };
}

// A drag that selects across the memo's view, from its top left to the
// right of its middle.
Act DragIn(int memo)
{
    return [=](TForm1& form) {
        QWidget* view = MemoOf(form, memo)->viewport();
        const QPoint from(view->width() / 10, view->height() / 4);
        const QPoint to(view->width() * 9 / 10, view->height() * 3 / 5);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(view, from + (to - from) * i / 4);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    };
}

// A wheel turned one notch: down (negative y) or to the right (negative x).
Act Wheel(int memo, QPoint angle)
{
    return [=](TForm1& form) {
        QWidget* view = MemoOf(form, memo)->viewport();
        const QPoint at = view->rect().center();
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
            false);
        QApplication::sendEvent(view, &wheel);
    };
}

// Where a part of a scroll bar is: an arrow, the groove beside the thumb,
// the thumb.
QPoint BarPart(QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

QScrollBar* BarOf(TForm1& form, int memo, Qt::Orientation orientation)
{
    TMemo* target = MemoOf(form, memo);
    return orientation == Qt::Vertical ? target->verticalScrollBar() : target->horizontalScrollBar();
}

// A click on a part of a memo's scroll bar.
Act Bar(int memo, Qt::Orientation orientation, QStyle::SubControl part)
{
    return [=](TForm1& form) {
        QScrollBar* bar = BarOf(form, memo, orientation);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, BarPart(bar, part));
    };
}

// The thumb of a memo's scroll bar dragged `by` pixels along it.
Act Thumb(int memo, Qt::Orientation orientation, int by)
{
    return [=](TForm1& form) {
        QScrollBar* bar = BarOf(form, memo, orientation);
        const QPoint from = BarPart(bar, QStyle::SC_ScrollBarSlider);
        const QPoint step = orientation == Qt::Vertical ? QPoint(0, by / 4) : QPoint(by / 4, 0);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(bar, from + step * i);
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, from + step * 4);
    };
}

// The memo's context menu opened in the middle of its view and `action`
// picked in it with the keys.
Act Menu(int memo, QString action)
{
    return [=](TForm1& form) {
        TMemo* target = MemoOf(form, memo);
        QWidget* view = target->viewport();
        QTimer::singleShot(0, target, [action] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            for (QAction* item : menu->actions())
                if (item->text().remove('&') == action)
                    menu->setActiveAction(item);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint at = view->rect().center();
        QContextMenuEvent open(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &open);
    };
}

// The clipboard filled with `bytes` as text, as another program does.
Act Clipboard(std::function<std::string()> bytes)
{
    return [=](TForm1&) {
        const std::string text = bytes();
        QApplication::clipboard()->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    };
}

// Text dragged from another program and dropped on the middle of memo 1 or
// 2: the text is made beforehand and not measured.
Step DropInto(std::string label, int memo, std::function<std::string()> bytes)
{
    auto data = std::make_shared<std::unique_ptr<QMimeData>>();
    const Act prepare = [=](TForm1&) {
        const std::string text = bytes();
        *data = std::make_unique<QMimeData>();
        (*data)->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    };
    const Act drop = [=](TForm1& form) {
        QWidget* view = MemoOf(form, memo)->viewport();
        const QPoint at = view->rect().center();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, data->get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        QDragMoveEvent move(at, actions, data->get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QDropEvent dropped(at, actions, data->get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &dropped);
        data->reset();
    };
    return Do(std::move(label), drop, prepare);
}

// A button clicked, in a round of its own.
Act Button(Command command);

// What is done in a memo holding `what`: the keys that move and select,
// typing, the mouse, the wheel, the scroll bars and the menu; Memo2 scrolls
// sideways too.
std::vector<Step> InMemo(int memo, const std::string& what)
{
    const std::string in = " (" + what + ")";
    std::vector<Step> steps{Do("Ctrl+End" + in, Key(memo, Qt::Key_End, Qt::ControlModifier)),
        Do("Shift+Home" + in, Key(memo, Qt::Key_Home, Qt::ShiftModifier)), Do("Right" + in, Key(memo, Qt::Key_Right)),
        Do("a key typed" + in, Key(memo, Qt::Key_Y)), Do("Home" + in, Key(memo, Qt::Key_Home)),
        Do("End" + in, Key(memo, Qt::Key_End)), Do("Page Up" + in, Key(memo, Qt::Key_PageUp)),
        Do("click" + in, ClickIn(memo, 0.5, 0.5)), Do("drag" + in, DragIn(memo)),
        Do("wheel down" + in, Wheel(memo, {0, -120})),
        Do("bar: groove below the thumb" + in, Bar(memo, Qt::Vertical, QStyle::SC_ScrollBarAddPage)),
        Do("bar: arrow up" + in, Bar(memo, Qt::Vertical, QStyle::SC_ScrollBarSubLine)),
        Do("bar: thumb dragged" + in, Thumb(memo, Qt::Vertical, 40))};
    if (memo == 2) {
        steps.push_back(Do("wheel to the right" + in, Wheel(memo, {-120, 0})));
        steps.push_back(Do("bar: arrow right" + in, Bar(memo, Qt::Horizontal, QStyle::SC_ScrollBarAddLine)));
        steps.push_back(Do("bar: groove right" + in, Bar(memo, Qt::Horizontal, QStyle::SC_ScrollBarAddPage)));
        steps.push_back(Do("bar: thumb dragged right" + in, Thumb(memo, Qt::Horizontal, 40)));
    }
    for (Step step :
        {Do("menu: Select All" + in, Menu(memo, QStringLiteral("Select All"))),
            Do("Ctrl+C" + in, Key(memo, Qt::Key_C, Qt::ControlModifier)),
            Do("menu: Delete" + in, Menu(memo, QStringLiteral("Delete"))),
            Do("Ctrl+Z" + in, Key(memo, Qt::Key_Z, Qt::ControlModifier)),
            Do("Ctrl+Y" + in, Key(memo, Qt::Key_Y, Qt::ControlModifier)),
            Do("Ctrl+Z again" + in, Key(memo, Qt::Key_Z, Qt::ControlModifier)),
            Do("Ctrl+A" + in, Key(memo, Qt::Key_A, Qt::ControlModifier)), Do("Delete" + in, Key(memo, Qt::Key_Delete))})
        steps.push_back(std::move(step));
    return steps;
}

// The steps of `first`, then those of each list after it.
std::vector<Step> Then(std::vector<Step> first, const std::vector<std::vector<Step>>& more)
{
    for (const std::vector<Step>& steps : more)
        first.insert(first.end(), steps.begin(), steps.end());
    return first;
}

// Five rounds of the four commands.
std::vector<Step> Rounds()
{
    std::vector<Step> steps;
    for (int round = 1; round <= 5; ++round) {
        const std::string of = ", round " + std::to_string(round);
        for (Command command : {Command::Load, Command::Rows, Command::SaveText, Command::SaveBinary})
            steps.push_back(Do(CommandLabel(command) + of, Button(command)));
    }
    return steps;
}

const std::vector<Input>& Inputs()
{
    static const std::vector<Input> inputs{
        {"hex-819200", "819,200 values \"XX \", CR LF every 16",
            [] { return bench::SourceText(bench::RandomValues(819'200)); },
            {{Command::Load}, {Command::Rows}, {Command::SaveText}, {Command::SaveBinary}}},
        {"hex-3276800", "3,276,800 values \"XX \", CR LF every 16",
            [] { return bench::SourceText(bench::RandomValues(3'276'800)); },
            {{Command::Load}, {Command::Rows}, {Command::SaveText}, {Command::SaveBinary}}},
        {"hex-33554432", "33,554,432 values \"XX \", CR LF every 16",
            [] { return bench::SourceText(bench::RandomValues(33'554'432)); },
            {{Command::Load}, {Command::Rows}, {Command::SaveText}, {Command::SaveBinary}}},
        {"plain-hex-1mb", "1 MB as xxd -p (60 digits a line, LF)",
            [] { return bench::PlainHexText(bench::RandomValues(Mb)); }, {{Command::Load}, {Command::Rows}}},
        {"random-20mb", "20 MB random bytes, no NUL", [] { return bench::RandomBytesWithoutNul(20 * Mb); },
            {{Command::Load}, {Command::Rows, true}}},
        {"line-20mb", "20 MB in one line, no space", [] { return bench::OneLongLine(20 * Mb); },
            Then({{Command::Load}, {Command::Key}}, {InMemo(1, "Memo1")})},
        // The line pasted into Memo2, which does not wrap it.
        {"line-20mb-memo2", "20 MB in one line, pasted into Memo2", [] { return bench::OneLongLine(20 * Mb); },
            Then({{Command::Load}, Do("Ctrl+A (Memo1)", Key(1, Qt::Key_A, Qt::ControlModifier)),
                     Do("Ctrl+C (Memo1)", Key(1, Qt::Key_C, Qt::ControlModifier)),
                     Do("Ctrl+V (20 MB into Memo2)", Key(2, Qt::Key_V, Qt::ControlModifier))},
                {InMemo(2, "Memo2")})},
        {"hex-33554432-memo1", "33,554,432 values, then the keys and the mouse in Memo1",
            [] { return bench::SourceText(bench::RandomValues(33'554'432)); },
            Then({{Command::Load}, {Command::Rows}},
                {InMemo(1, "Memo1"),
                    {Do("Ctrl+V (20 MB of values)", Key(1, Qt::Key_V, Qt::ControlModifier),
                         Clipboard([] { return bench::SourceText(bench::RandomValues(20 * Mb / 3)); })),
                        Do("Ctrl+Z (the paste)", Key(1, Qt::Key_Z, Qt::ControlModifier))}})},
        {"clipboard-64mb", "64 MB of values pasted, copied, cut and dropped", [] { return std::string("55"); },
            {Do("Ctrl+V (64 MB into Memo2)", Key(2, Qt::Key_V, Qt::ControlModifier),
                 Clipboard([] { return bench::SourceText(bench::RandomValues(64 * Mb / 3)); })),
                Do("Ctrl+A (Memo2)", Key(2, Qt::Key_A, Qt::ControlModifier)),
                Do("Ctrl+C (64 MB, Memo2)", Key(2, Qt::Key_C, Qt::ControlModifier)),
                Do("Ctrl+V (64 MB into Memo1)", Key(1, Qt::Key_V, Qt::ControlModifier)),
                Do("Ctrl+X (64 MB, Memo2)", Key(2, Qt::Key_X, Qt::ControlModifier)),
                DropInto("drop (64 MB into Memo2)", 2,
                    [] { return bench::SourceText(bench::RandomValues(64 * Mb / 3)); })}},
        {"rounds-100mb", "33,554,432 values, five rounds of the four buttons",
            [] { return bench::SourceText(bench::RandomValues(33'554'432)); }, Rounds(), true},
    };
    return inputs;
}

// ---- Watching the event dispatcher --------------------------------------------------

// Follows the window's looks at its events (see the top of the file). The
// signals come on the window's thread; the sequencer reads and restarts the
// figures from its own thread.
class EventWatch : public QObject {
public:
    struct Reading {
        double stretchMs = 0;
        double rawMs = 0;
        // Where the longest stretch was, to find it in a profile.
        Clock::time_point stretchFrom;
        Clock::time_point stretchTo;
    };

    EventWatch()
    {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (dispatcher == nullptr)
            throw std::runtime_error("no event dispatcher");
        connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { AboutToBlock(); },
            Qt::DirectConnection);
        connect(
            dispatcher, &QAbstractEventDispatcher::awake, this, [this] { Awake(); }, Qt::DirectConnection);
        qApp->installEventFilter(this);
        const auto now = Clock::now();
        lastPoint_ = lastSignal_ = from_ = blockedSince_ = now;
    }

    // The figures since the last restart up to `end`, a stretch still going
    // on then included; then starts anew from `end`.
    Reading TakeAndRestart(Clock::time_point end)
    {
        std::lock_guard lock(mutex_);
        if (!blocked_)
            Stretch(end);
        Reading reading{stretchMs_, rawMs_, stretchFrom_, stretchTo_};
        reading.rawMs = std::max(reading.rawMs, Ms(end - std::max(lastSignal_, from_)));
        stretchMs_ = rawMs_ = 0;
        from_ = end;
        return reading;
    }

    // Blocked with nothing to do for at least `quiet`: then the time it
    // started waiting, the end of the work before it.
    bool IdleFor(Clock::duration quiet, Clock::time_point now, Clock::time_point& since)
    {
        std::lock_guard lock(mutex_);
        if (!blocked_ || now - blockedSince_ < quiet)
            return false;
        since = blockedSince_;
        return true;
    }

    // The figures up to the start of the current wait, which ends the work
    // (IdleFor); then starts anew from `next`.
    Reading TakeIdleAndRestart(Clock::time_point next)
    {
        std::lock_guard lock(mutex_);
        Reading reading{stretchMs_, rawMs_, stretchFrom_, stretchTo_};
        stretchMs_ = rawMs_ = 0;
        from_ = next;
        return reading;
    }

    int ProgressShown() const { return progressShown_.load(); }

    // Watches for the first paint of `viewport` once `model` has had more
    // than `edits` edits, and the next look at the events after it. Called
    // on the window's thread.
    void WatchPaint(const QWidget* viewport, const TextModel* model, std::uint64_t edits)
    {
        paintTarget_ = viewport;
        paintModel_ = model;
        paintEdits_ = edits;
        painted_ = false;
        std::lock_guard lock(mutex_);
        shown_ = false;
    }

    struct KeyShown {
        bool shown = false;
        Clock::time_point at;
        double stretchMs = 0; // the longest stretch from the last restart until then
    };

    // What WatchPaint has seen so far.
    KeyShown TakeShown()
    {
        std::lock_guard lock(mutex_);
        KeyShown shown{shown_, shownAt_, shownStretchMs_};
        shown_ = false;
        return shown;
    }

    // The failure boxes' texts since the last call.
    std::string TakeFailures()
    {
        std::lock_guard lock(mutex_);
        std::string failures;
        failures.swap(failures_);
        return failures;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (blockedHere_) {
            std::lock_guard lock(mutex_);
            blocked_ = blockedHere_ = false;
            lastPoint_ = Clock::now();
        }
        if (event->type() == QEvent::Show)
            Shown(watched);
        if (event->type() == QEvent::Paint && paintTarget_ != nullptr && watched == paintTarget_ && !painted_
            && paintModel_->Edits() > paintEdits_)
            painted_ = true;
        return false;
    }

private:
    void AboutToBlock()
    {
        const auto now = Clock::now();
        std::lock_guard lock(mutex_);
        if (!blocked_)
            Stretch(now);
        Raw(now);
        Look(now);
        blocked_ = blockedHere_ = true;
        blockedSince_ = lastPoint_ = now;
    }

    void Awake()
    {
        const auto now = Clock::now();
        std::lock_guard lock(mutex_);
        if (!blocked_)
            Stretch(now);
        Raw(now);
        Look(now);
        blocked_ = blockedHere_ = false;
        lastPoint_ = now;
    }

    void Stretch(Clock::time_point now)
    {
        const Clock::time_point from = std::max(lastPoint_, from_);
        if (Ms(now - from) > stretchMs_) {
            stretchMs_ = Ms(now - from);
            stretchFrom_ = from;
            stretchTo_ = now;
        }
    }

    // A look at the events: the first after the watched paint is when it
    // is on the screen.
    void Look(Clock::time_point now)
    {
        if (!painted_)
            return;
        painted_ = false;
        paintTarget_ = nullptr;
        shown_ = true;
        shownAt_ = now;
        shownStretchMs_ = stretchMs_;
    }

    void Raw(Clock::time_point now)
    {
        rawMs_ = std::max(rawMs_, Ms(now - std::max(lastSignal_, from_)));
        lastSignal_ = now;
    }

    void Shown(QObject* watched)
    {
        if (qobject_cast<QProgressDialog*>(watched) != nullptr) {
            ++progressShown_;
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box == nullptr)
            return;
        if (box->icon() == QMessageBox::Critical) {
            std::lock_guard lock(mutex_);
            failures_ += (failures_.empty() ? "" : "; ") + box->text().toStdString();
        }
        // Closed by its own button, as soon as its loop runs.
        QTimer::singleShot(0, box, [box] {
            if (!box->buttons().isEmpty())
                box->buttons().front()->click();
        });
    }

    std::mutex mutex_;
    bool blocked_ = false;
    bool blockedHere_ = false; // blocked_, read without the lock on the window's thread
    Clock::time_point blockedSince_;
    Clock::time_point lastPoint_;
    Clock::time_point lastSignal_;
    Clock::time_point from_;
    double stretchMs_ = 0;
    Clock::time_point stretchFrom_;
    Clock::time_point stretchTo_;
    double rawMs_ = 0;
    std::string failures_;
    std::atomic<int> progressShown_{0};
    // The paint watched for: only on the window's thread.
    const QWidget* paintTarget_ = nullptr;
    const TextModel* paintModel_ = nullptr;
    std::uint64_t paintEdits_ = 0;
    bool painted_ = false;
    // What was seen of it, under the lock.
    bool shown_ = false;
    Clock::time_point shownAt_;
    double shownStretchMs_ = 0;
};

// ---- Clicking through the steps ------------------------------------------------------

QPushButton* ButtonOf(TForm1& form, Command command)
{
    switch (command) {
    case Command::Load: return form.Button2;
    case Command::Rows: return form.Button3;
    case Command::SaveText: return form.Button1;
    case Command::SaveBinary: return form.Button4;
    case Command::Key: return nullptr;
    case Command::Act: return nullptr;
    }
    return nullptr;
}

// A left click in the middle of the button, delivered as input from the
// display is (so the button takes the focus on the press, as it does under
// the mouse). Returns once the button's command has returned.
void Click(QPushButton& button)
{
    QTest::mouseClick(&button, Qt::LeftButton);
}

Act Button(Command command)
{
    return [command](TForm1& form) { Click(*ButtonOf(form, command)); };
}

struct Row {
    std::string command;
    double returnedMs = -1; // from the click until the button's command returned; -1 when it had not
    double workMs = 0;
    std::string workFlag; // "" | ">" cut at the cap | "busy" cut by the next click
    double stretchMs = 0;
    double rawMs = 0;
    int progress = 0;
    std::string note;
    double shownMs = -1; // a key: from the key until it showed; -1 when it did not, or for a click
    // Where the longest stretch was, on the monotonic clock.
    Clock::time_point stretchFrom;
    Clock::time_point stretchTo;
};

void PrintRow(const Input& input, const Row& row)
{
    std::printf("row\t%s\t%s\t%.1f\t%.1f\t%s\t%.1f\t%.1f\t%d\t%s\t%.1f\n", input.label, row.command.c_str(),
        row.returnedMs, row.workMs, row.workFlag.c_str(), row.stretchMs, row.rawMs, row.progress, row.note.c_str(),
        row.shownMs);
    // Where the longest stretch was, in ns of the monotonic clock (as a
    // profile taken with `perf record -k CLOCK_MONOTONIC` stamps its samples).
    const auto ns = [](Clock::time_point t) {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
    };
    if (row.stretchMs > 0)
        std::printf("stretch_at\t%s\t%s\t%lld\t%lld\n", input.label, row.command.c_str(), ns(row.stretchFrom),
            ns(row.stretchTo));
    std::fflush(stdout);
}

// Runs on a thread of its own: clicks each step's button at its time and
// reads the figures when the window is idle again.
class Sequencer {
public:
    Sequencer(const Input& input, TForm1& form, EventWatch& watch, std::filesystem::path scratch)
        : input_(input)
        , form_(form)
        , watch_(watch)
        , scratch_(std::move(scratch))
        , quiet_(std::chrono::microseconds(static_cast<long long>(EnvNumber("LAG_QUIET_MS", 300) * 1000)))
        , cap_(std::chrono::microseconds(static_cast<long long>(EnvNumber("LAG_CAP_S", 150) * 1e6)))
        , clickedAt_(input.steps.size())
        , returnedAt_(input.steps.size())
        , returned_(input.steps.size())
    {
        for (auto& flag : returned_)
            flag.store(false);
    }

    void Run()
    {
        // The window shown and idle before the first click.
        const auto shown = Clock::now();
        WaitIdle(SIZE_MAX, [&](Clock::time_point now) {
            if (now - shown > std::chrono::seconds(60))
                throw std::runtime_error("the window did not become idle after it was shown");
        });
        bool previousOpen = false; // the step before still being measured
        for (std::size_t i = 0; i < input_.steps.size(); ++i) {
            if (i > 0 && input_.steps[i].secondAfterPrevious) {
                // The step before ends when the window is idle, if that is
                // before this click; the click comes a second after it
                // returned either way.
                for (;;) {
                    const auto now = Clock::now();
                    CheckCap(i - 1, now);
                    if (previousOpen && returned_[i - 1].load() && watch_.IdleFor(quiet_, now, idleSince_)) {
                        EndIdle(i - 1, now);
                        previousOpen = false;
                    }
                    if (returned_[i - 1].load() && now >= returnedAt_[i - 1] + std::chrono::seconds(1))
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            } else if (i > 0) {
                WaitIdle(i - 1, [&](Clock::time_point now) { CheckCap(i - 1, now); });
                EndIdle(i - 1, Clock::now());
                previousOpen = false;
            }
            if (input_.steps[i].command == Command::Key)
                PlaceCaret();
            if (input_.steps[i].prepare)
                Prepare(input_.steps[i].prepare);
            const auto now = Clock::now();
            const EventWatch::Reading reading = watch_.TakeAndRestart(now);
            if (previousOpen) {
                // Still busy with the step before: it ends at this click.
                Row row = RowOf(i - 1, Ms(now - clickedAt_[i - 1]), reading);
                row.workFlag = "busy";
                row.note = Join(row.note, "still busy at the next click");
                PrintRow(input_, row);
            }
            Click(i, now);
            previousOpen = true;
        }
        const std::size_t last = input_.steps.size() - 1;
        WaitIdle(last, [&](Clock::time_point now) { CheckCap(last, now); });
        EndIdle(last, Clock::now());
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

    int AccessibleAtFirstClick() const { return accessibleAtFirstClick_.load(); }

private:
    static std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "; " + b; }

    // Clicks step i's button on the window's thread, or types its key.
    void Click(std::size_t i, Clock::time_point now)
    {
        clickedAt_[i] = now;
        progressBefore_ = watch_.ProgressShown();
        QPushButton* button = ButtonOf(form_, input_.steps[i].command);
        TMemo* memo = form_.Memo1;
        QMetaObject::invokeMethod(
            memo,
            [this, button, memo, i] {
                if (i == 0)
                    accessibleAtFirstClick_ = QAccessible::isActive() ? 1 : 0;
                if (input_.steps[i].command == Command::Act) {
                    input_.steps[i].act(form_);
                } else if (button != nullptr) {
                    bytrow::Click(*button);
                } else {
                    watch_.WatchPaint(memo->viewport(), &memo->Model(), memo->Model().Edits());
                    QTest::keyClick(memo, 'x');
                }
                returnedAt_[i] = Clock::now();
                returned_[i].store(true);
            },
            Qt::QueuedConnection);
    }

    // Before a key: Memo1 takes the focus and the caret goes to the middle of
    // its text, on the window's thread; then the window is let be idle. How
    // long that took goes into the key's note.
    void PlaceCaret()
    {
        caretPlaced_.store(false);
        const auto postedAt = Clock::now();
        TMemo* memo = form_.Memo1;
        QMetaObject::invokeMethod(
            memo,
            [this, memo] {
                memo->setFocus(Qt::OtherFocusReason);
                memo->SetCaret(memo->Model().Size() / 2);
                caretPlacedAt_ = Clock::now();
                caretPlaced_.store(true);
            },
            Qt::QueuedConnection);
        // Placed first: until the window wakes for the call, it may still
        // seem idle from before.
        const auto check = [&](Clock::time_point now) {
            if (now - postedAt > std::chrono::seconds(60))
                throw std::runtime_error("the window did not become idle after the caret was placed");
        };
        while (!caretPlaced_.load()) {
            check(Clock::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        WaitIdle(SIZE_MAX, check);
        const EventWatch::Reading reading = watch_.TakeIdleAndRestart(Clock::now());
        char text[160];
        std::snprintf(text, sizeof text,
            "caret placed %.0f ms after it was asked, window idle after %.0f ms, longest stretch %.0f ms",
            Ms(caretPlacedAt_ - postedAt), Ms(idleSince_ - postedAt), reading.stretchMs);
        caretNote_ = text;
    }

    // Runs `prepare` on the window's thread, then lets the window be idle;
    // none of it is measured.
    void Prepare(const Act& prepare)
    {
        std::atomic<bool> done{false};
        QMetaObject::invokeMethod(
            form_.Memo1,
            [&] {
                prepare(form_);
                done.store(true);
            },
            Qt::QueuedConnection);
        const auto postedAt = Clock::now();
        const auto check = [&](Clock::time_point now) {
            if (now - postedAt > std::chrono::seconds(120))
                throw std::runtime_error("the window did not become idle after a step was prepared");
        };
        while (!done.load()) {
            check(Clock::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        WaitIdle(SIZE_MAX, check);
        watch_.TakeIdleAndRestart(Clock::now());
    }

    // Until the window has been idle for the quiet time, step `step` having
    // returned (when there is one); idleSince_ is when that idle time began.
    // `check` runs on every look and may throw or end the process.
    void WaitIdle(std::size_t step, const std::function<void(Clock::time_point)>& check)
    {
        for (;;) {
            const auto now = Clock::now();
            check(now);
            const bool returned = step == SIZE_MAX || returned_[step].load();
            if (returned && watch_.IdleFor(quiet_, now, idleSince_))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Step i's work ended when the idle time began.
    void EndIdle(std::size_t i, Clock::time_point now)
    {
        const EventWatch::Reading reading = watch_.TakeIdleAndRestart(now);
        PrintRow(input_, RowOf(i, Ms(idleSince_ - clickedAt_[i]), reading));
    }

    Row RowOf(std::size_t i, double workMs, const EventWatch::Reading& reading)
    {
        Row row;
        row.command = StepLabel(input_.steps[i]);
        if (input_.steps[i].secondAfterPrevious)
            row.command += " (1 s after)";
        if (returned_[i].load())
            row.returnedMs = Ms(returnedAt_[i] - clickedAt_[i]);
        row.workMs = workMs;
        row.stretchMs = reading.stretchMs;
        row.stretchFrom = reading.stretchFrom;
        row.stretchTo = reading.stretchTo;
        row.rawMs = reading.rawMs;
        row.progress = watch_.ProgressShown() - progressBefore_;
        if (input_.notesMemory) {
            const std::size_t held = form_.Memo1->Model().Size() + form_.Memo2->Model().Size();
            row.note = "resident " + std::to_string(ResidentMb()) + " MB, the memos' text " + std::to_string(held >> 20)
                + " MB";
        }
        const std::string failures = watch_.TakeFailures();
        if (!failures.empty())
            row.note = Join(row.note, "failure box: " + failures);
        if (input_.steps[i].command == Command::Key) {
            const EventWatch::KeyShown shown = watch_.TakeShown();
            char text[200];
            if (shown.shown) {
                row.shownMs = Ms(shown.at - clickedAt_[i]);
                std::snprintf(text, sizeof text,
                    "shown %.1f ms after the key (target <= %.0f ms: %s), longest stretch until then %.1f ms",
                    row.shownMs, KeyShownLimitMs, row.shownMs <= KeyShownLimitMs ? "met" : "NOT MET", shown.stretchMs);
            } else {
                std::snprintf(text, sizeof text, "the memo was not painted with the key (target <= %.0f ms: NOT MET)",
                    KeyShownLimitMs);
            }
            row.note = Join(Join(row.note, text), caretNote_);
        }
        return row;
    }

    // Past the cap the step is reported as cut, the ones after it as not
    // run, and the process ends here: the window's thread may be busy for
    // many minutes more.
    void CheckCap(std::size_t i, Clock::time_point now)
    {
        if (now - clickedAt_[i] < cap_)
            return;
        const EventWatch::Reading reading = watch_.TakeAndRestart(now);
        Row row = RowOf(i, Ms(now - clickedAt_[i]), reading);
        row.workFlag.assign(1, '>');
        row.note = Join(row.note, "cut at " + std::to_string(static_cast<int>(Ms(cap_) / 1000)) + " s");
        PrintRow(input_, row);
        for (std::size_t j = i + 1; j < input_.steps.size(); ++j) {
            Row skipped;
            skipped.command = StepLabel(input_.steps[j]);
            skipped.workFlag.assign(1, '-');
            skipped.note = "not run";
            PrintRow(input_, skipped);
        }
        std::printf("info\taccessible_at_first_click\t%s\n", accessibleAtFirstClick_.load() == 1 ? "yes" : "no");
        std::fflush(stdout);
        std::error_code ignored;
        std::filesystem::current_path("/", ignored);
        std::filesystem::remove_all(scratch_, ignored);
        std::_Exit(0);
    }

    const Input& input_;
    TForm1& form_;
    EventWatch& watch_;
    std::filesystem::path scratch_;
    Clock::duration quiet_;
    Clock::duration cap_;
    Clock::time_point idleSince_;
    std::vector<Clock::time_point> clickedAt_;
    // Written on the window's thread before returned_ is set.
    std::vector<Clock::time_point> returnedAt_;
    std::vector<std::atomic<bool>> returned_;
    int progressBefore_ = 0;
    std::atomic<int> accessibleAtFirstClick_{-1};
    // Written on the window's thread before caretPlaced_ is set.
    Clock::time_point caretPlacedAt_;
    std::atomic<bool> caretPlaced_{false};
    std::string caretNote_;
};

// Keeps the platform's notes out of the rows; only real errors pass.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "window_lag: " << message.toStdString() << '\n';
}

int RunInput(int argc, char** argv, const Input& input)
{
    bench::TempDirectory scratch;
    std::filesystem::current_path(scratch.Path());
    WriteFileBytes("a.txt", input.text());

    qInstallMessageHandler(QuietMessages);
    QApplication app(argc, argv);
    // Set up as the program is, so a screen reader sees the memos as it does there.
    SetUpApplication();
    std::printf("info\tplatform\t%s\n", QGuiApplication::platformName().toStdString().c_str());
    std::printf("info\tdispatcher\t%s\n", QAbstractEventDispatcher::instance()->metaObject()->className());

    TForm1 form;
    form.show();
    form.raise();
    form.activateWindow();
    EventWatch watch;
    Sequencer sequencer(input, form, watch, scratch.Path());
    std::exception_ptr failure;
    std::thread thread([&] {
        try {
            sequencer.Run();
        } catch (...) {
            failure = std::current_exception();
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
    });
    QApplication::exec();
    thread.join();
    std::printf("info\taccessible_at_first_click\t%s\n", sequencer.AccessibleAtFirstClick() == 1 ? "yes" : "no");
    std::printf("info\taccessible_at_end\t%s\n", QAccessible::isActive() ? "yes" : "no");
    std::fflush(stdout);
    std::filesystem::current_path("/");
    if (failure)
        std::rethrow_exception(failure);
    return 0;
}

// ---- Every input, each in a process of its own ----------------------------------------

std::vector<std::string> Split(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream stream(line);
    while (std::getline(stream, field, separator))
        fields.push_back(field);
    if (!line.empty() && line.back() == separator)
        fields.emplace_back();
    return fields;
}

// A time as the table shows it.
std::string Figure(double ms, const std::string& flag = "")
{
    char text[64];
    if (flag == "-")
        return "-";
    if (flag == ">")
        std::snprintf(text, sizeof text, "> %.0f s", ms / 1000);
    else if (ms >= 1000)
        std::snprintf(text, sizeof text, "%.2f s", ms / 1000);
    else
        std::snprintf(text, sizeof text, "%.0f ms", ms);
    return text;
}

int RunAll(const std::string& tsvPath)
{
    std::vector<std::string> chosen;
    if (const char* list = std::getenv("LAG_CASES"); list != nullptr && *list != '\0')
        chosen = Split(list, ',');
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::vector<std::string>> rows;
    std::map<std::string, std::map<std::string, int>> infos; // name -> value -> processes
    int status = 0;
    for (const Input& input : Inputs()) {
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), input.name) == chosen.end())
            continue;
        std::cerr << "window_lag: " << input.label << '\n';
        const std::string command = "'" + self + "' --case " + input.name;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr)
            throw std::runtime_error("cannot start " + command);
        std::string output;
        char chunk[4096];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            output.append(chunk, got);
        const int exit = ::pclose(pipe);
        std::size_t mine = 0;
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            std::vector<std::string> fields = Split(line, '\t');
            if (fields.size() == 11 && fields[0] == "row") {
                rows.push_back(fields);
                ++mine;
            } else if (fields.size() == 3 && fields[0] == "info") {
                ++infos[fields[1]][fields[2]];
            }
        }
        if (exit != 0 || mine < input.steps.size()) {
            std::cerr << "window_lag: " << input.name << " failed\n";
            status = 1;
        }
    }

    std::printf("%-40s %-18s %9s %9s %9s %9s %8s %8s  %s\n", "input", "command", "returned", "work", "stretch", "raw",
        "progress", "shown", "note");
    // The commands that held the window longer than a key may take to show,
    // and the keys that took longer.
    std::vector<std::string> over;
    for (const auto& r : rows) {
        // row, input, command, returned ms, work ms, work flag, stretch ms, raw ms, progress boxes, note,
        // shown ms.
        const std::string& flag = r[5];
        const bool run = flag != "-";
        // A step cut short: its longest stretch may have gone on longer.
        const std::string atLeast = flag == ">" || flag == "busy" ? ">= " : "";
        const double returnedMs = std::atof(r[3].c_str());
        const std::string returned = !run ? "-" : returnedMs < 0 ? "no" : Figure(returnedMs);
        const std::string work = flag == "busy" ? ">= " + Figure(std::atof(r[4].c_str()))
                                                : Figure(std::atof(r[4].c_str()), flag);
        const std::string stretch = run ? atLeast + Figure(std::atof(r[6].c_str())) : "-";
        const std::string raw = run ? atLeast + Figure(std::atof(r[7].c_str())) : "-";
        const std::string progress = !run ? "-" : r[8] == "0" ? "no" : r[8] == "1" ? "yes" : "yes x" + r[8];
        const bool key = r[2] == CommandLabel(Command::Key);
        const double shownMs = std::atof(r[10].c_str());
        const std::string shown = !key || !run ? "-" : shownMs < 0 ? "no" : Figure(shownMs);
        std::printf("%-40s %-18s %9s %9s %9s %9s %8s %8s  %s\n", r[1].c_str(), r[2].c_str(), returned.c_str(),
            work.c_str(), stretch.c_str(), raw.c_str(), progress.c_str(), shown.c_str(), r[9].c_str());
        if (run && std::atof(r[6].c_str()) > KeyShownLimitMs)
            over.push_back(r[1] + ", " + r[2] + ": longest stretch " + stretch);
        if (key && run && (shownMs < 0 || shownMs > KeyShownLimitMs))
            over.push_back(r[1] + ", " + r[2] + ": shown " + shown);
    }
    std::printf("Over %.0f ms (a stretch without handling events, a key until it shows):", KeyShownLimitMs);
    if (over.empty())
        std::printf(" none\n");
    else
        std::printf("\n");
    for (const auto& line : over)
        std::printf("  %s\n", line.c_str());
    for (const auto& [name, values] : infos) {
        std::printf("%s:", name.c_str());
        for (const auto& [value, processes] : values)
            std::printf(" %s (%d of the processes)", value.c_str(), processes);
        std::printf("\n");
    }

    if (!tsvPath.empty()) {
        std::ofstream tsv(tsvPath);
        for (const auto& r : rows) {
            for (std::size_t i = 1; i < r.size(); ++i)
                tsv << r[i] << (i + 1 < r.size() ? '\t' : '\n');
        }
        for (const auto& [name, values] : infos)
            for (const auto& [value, processes] : values)
                tsv << "#info\t" << name << '\t' << value << '\t' << processes << '\n';
        if (!tsv)
            throw std::runtime_error("cannot write " + tsvPath);
    }
    return status;
}

} // namespace

} // namespace bytrow

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::string(argv[1]) == "--case") {
            for (const auto& input : bytrow::Inputs())
                if (input.name == std::string(argv[2]))
                    return bytrow::RunInput(argc, argv, input);
            std::cerr << "window_lag: no input named " << argv[2] << '\n';
            return 2;
        }
        if (argc == 1)
            return bytrow::RunAll("");
        if (argc == 3 && std::string(argv[1]) == "--tsv")
            return bytrow::RunAll(argv[2]);
        std::cerr << "usage: window_lag [--tsv FILE] | window_lag --case NAME\n";
        return 2;
    } catch (const bytrow::Exception& failure) {
        std::cerr << "window_lag: " << failure.Message() << '\n';
    } catch (const std::exception& failure) {
        std::cerr << "window_lag: " << failure.what() << '\n';
    }
    return 1;
}
