#include "lag/LagInputs.h"

#include <memory>
#include <string>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "BenchData.h"
#include "app/Unit1.h"
#include "lag/LagClock.h"
#include "memo/TMemo.h"
#include "textmodel/UndoHistory.h"

namespace bytrow::lag {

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

std::string StepLabel(const Step& step)
{
    return step.command == Command::Act ? step.label : CommandLabel(step.command);
}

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

namespace {

// A button clicked, in a round of its own.
Act Button(Command command)
{
    return [command](TForm1& form) { Click(*ButtonOf(form, command)); };
}

// ---- What a person does in a memo -------------------------------------------------------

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

// Both memos emptied and their undo histories forgotten, as in a window
// just shown: each round of WarmAndCold does the same work from there.
void FreshMemos(TForm1& form)
{
    for (TMemo* memo : {form.Memo1, form.Memo2}) {
        memo->SetText(std::string());
        memo->Model().SetUndoBudget(0);
        memo->Model().SetUndoBudget(UndoHistory::SystemBudget);
    }
}

// Each command beside xxd: a round to lead in, then LAG_ROUNDS rounds of the
// four buttons one right after the other ("warm": memory the command before
// freed is taken again at once), then as many with the window left idle for
// LAG_COLD_S seconds before each button ("cold"). Before each round's load,
// not measured, the memos are made fresh (FreshMemos): "-->>" appends one
// set of rows to an empty Memo2 and "Save B.txt" writes those.
std::vector<Step> WarmAndCold()
{
    const int rounds = static_cast<int>(EnvNumber("LAG_ROUNDS", 5));
    const double pauseS = EnvNumber("LAG_COLD_S", 4);
    const Command commands[] = {Command::Load, Command::Rows, Command::SaveText, Command::SaveBinary};
    std::vector<Step> steps;
    const auto round = [&](const std::string& of, double pause) {
        for (Command command : commands) {
            Step step = Do(CommandLabel(command) + of, Button(command));
            if (command == Command::Load)
                step.prepare = FreshMemos;
            step.pauseBeforeS = pause;
            steps.push_back(std::move(step));
        }
    };
    round(", lead-in", 0);
    for (int i = 1; i <= rounds; ++i)
        round(", warm, round " + std::to_string(i), 0);
    for (int i = 1; i <= rounds; ++i)
        round(", cold, round " + std::to_string(i), pauseS);
    return steps;
}

// The input of WarmAndCold at `count` values.
Input BesideXxd(std::size_t count, const char* name, const char* label)
{
    return {name, label, [count] { return bench::SourceText(bench::RandomValues(count)); }, WarmAndCold(), true, true};
}

} // namespace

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
        // Run by bench/lag.sh --commands, which times xxd on the same values.
        BesideXxd(819'200, "commands-819200", "each command, 819,200 values"),
        BesideXxd(33'554'432, "commands-33554432", "each command, 33,554,432 values"),
        BesideXxd(134'217'728, "commands-134217728", "each command, 134,217,728 values"),
    };
    return inputs;
}

} // namespace bytrow::lag
