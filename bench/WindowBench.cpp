// Speed of the window's commands on large inputs, against what the editor
// itself needs for the same work.
//
//   window_bench
//
// Every size runs in processes of its own, so the peak memory of one size is
// not that of another: one process only runs the four commands once and reads
// its peak, another times each command by clicking its button, several times,
// beside the editor's floor for the same work, and measures how long the
// window goes without handling its events during "Sqve B.bin". This process
// gathers their figures and prints one table.
//
// Environment:
//   BYTROW_BENCH_DATA  a directory holding a-N.txt (and xxd.txt with lines
//                      "xxd-r-p N ms" from bench/run.sh); without it the data
//                      is made here and xxd is timed here.
//   BENCH_REPETITIONS  timed runs of each command, default 5 (median shown).
//   XXD_RUNS           runs of xxd when it is timed here, default 5.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <Qsci/qsciscintilla.h>

#include "BenchData.h"
#include "conversions/Exception.h"
#include "conversions/FileIo.h"
#include "app/TMemo.h"
#include "TempDirectory.h"
#include "app/Unit1.h"

extern char** environ;

namespace bytrow {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t Small = 819'200;
constexpr std::size_t Large = 3'276'800;

// The targets the figures are held against.
constexpr double FloorRatioLimit = 1.5; // command / floor at Small
constexpr double CommandLimitMs = 1000; // any command at Small
constexpr double XxdRatioLimit = 10;    // "Sqve B.bin" / xxd -r -p at Small
constexpr double GrowthLimit = 4.5;     // time at Large / time at Small
constexpr double PeakLimitMb = 250;     // peak with Small values loaded and converted
constexpr double GapLimitMs = 50;       // longest stretch without events at Large

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Grouped(std::size_t n)
{
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

int EnvInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return fallback;
    return std::max(1, std::atoi(value));
}

// The processor time this process has used, all its threads, in ms: unlike
// the wall time, it leaves out the time other programs had the processor.
double CpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

long PeakKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Keeps a value from being optimised away.
volatile std::size_t sink;

// ---- Inside one process per size ------------------------------------------------

// Lets the window handle what is waiting once: the repaint after a command.
void Settle()
{
    QCoreApplication::processEvents();
}

// Lets the window handle events until it has nothing left to do, the
// editor's layout of the lines off screen included (it works through them in
// slices while the window is idle). Returns the time that took.
double Drain()
{
    const auto start = Clock::now();
    int quiet = 0;
    while (quiet < 3 && Ms(Clock::now() - start) < 60'000) {
        const auto t0 = Clock::now();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        quiet = Ms(Clock::now() - t0) < 0.3 ? quiet + 1 : 0;
    }
    return Ms(Clock::now() - start);
}

void WaitExposed(QWidget& window)
{
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Drain();
}

// Closes the information box as soon as it is up, by its own button.
class BoxCloser {
public:
    BoxCloser()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr && box->isVisible() && !box->buttons().isEmpty())
                box->buttons().front()->click();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// Notes when the window handles its events: a timer due at once fires each
// time the event queue is looked at.
class EventStamps {
public:
    EventStamps()
    {
        stamps_.reserve(1 << 20);
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { stamps_.push_back(Clock::now()); });
    }

    void Start()
    {
        stamps_.clear();
        start_ = Clock::now();
        timer_.start();
    }

    void Stop()
    {
        timer_.stop();
        stamps_.push_back(Clock::now());
    }

    // The longest stretch between two looks at the events, the start and the
    // end of the measurement counted as looks.
    double LongestGapMs() const
    {
        double longest = 0;
        Clock::time_point previous = start_;
        for (const auto& stamp : stamps_) {
            longest = std::max(longest, Ms(stamp - previous));
            previous = stamp;
        }
        return longest;
    }

    std::size_t Count() const { return stamps_.size(); }

private:
    QTimer timer_;
    Clock::time_point start_;
    std::vector<Clock::time_point> stamps_;
};

// The floor: the editor the memo is built on, set up exactly as the memo sets
// it up (same size, font, wrapping and settings), fed by raw editor calls so
// that none of the memo's own code runs. Change notices are off, as the memo
// has them during its big edits; for a text that replaces everything, so is
// the undo history.
TMemo* FloorMemo(const TMemo& like, TMemo::Wrapping wrapping, bool undo, QWidget* parent)
{
    auto* memo = new TMemo(wrapping, parent);
    memo->setFont(like.font());
    memo->setGeometry(like.geometry());
    memo->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0L);
    memo->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, static_cast<long>(undo));
    return memo;
}

// For scale only: the editor with its default settings, 8-bit text, the same
// size, font and wrapping.
QsciScintilla* DefaultEditor(const TMemo& like, bool wraps, QWidget* parent)
{
    auto* editor = new QsciScintilla(parent);
    editor->SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 0L);
    editor->SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE,
        static_cast<long>(wraps ? QsciScintillaBase::SC_WRAP_WORD : QsciScintillaBase::SC_WRAP_NONE));
    editor->setFont(like.font());
    editor->setGeometry(like.geometry());
    return editor;
}

void SetRaw(QsciScintilla& memo, const std::string& text)
{
    memo.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    memo.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
}

void Require(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what);
}

struct Session {
    explicit Session(const std::string& sourceFile)
    {
        std::filesystem::current_path(directory.Path());
        bytrow::WriteFileBytes("a.txt", bytrow::ReadFileBytes(sourceFile));
        form.show();
        WaitExposed(form);
    }

    bytrow::bench::TempDirectory directory;
    TForm1 form;
};

// --peak N FILE: the four commands once, then the process's peak memory.
int RunPeak(std::size_t n, const std::string& sourceFile)
{
    Session session(sourceFile);
    std::cout << "empty_kb " << PeakKb() << '\n';
    TForm1& form = session.form;
    form.Button2->click();
    Drain();
    form.Button3->click();
    Drain();
    form.Button1->click();
    {
        BoxCloser closer;
        form.Button4->click();
    }
    Drain();
    Require(bytrow::ReadFileBytes("b.bin") == bytrow::bench::RandomValues(n), "b.bin does not hold the values");
    std::cout << "peak_kb " << PeakKb() << '\n';
    return 0;
}

// --time N FILE: every command by its button and its floor, several times;
// then the events during "Sqve B.bin".
int RunTimes(std::size_t n, const std::string& sourceFile, int repetitions)
{
    Session session(sourceFile);
    TForm1& form = session.form;
    QWidget floorWindow;
    floorWindow.resize(form.size());
    QsciScintilla* floor1 = FloorMemo(*form.Memo1, TMemo::Wrapping::Words, false, &floorWindow);
    QsciScintilla* floor2 = FloorMemo(*form.Memo2, TMemo::Wrapping::None, true, &floorWindow);
    QsciScintilla* default1 = DefaultEditor(*form.Memo1, true, &floorWindow);
    QsciScintilla* default2 = DefaultEditor(*form.Memo2, false, &floorWindow);
    floorWindow.show();
    WaitExposed(floorWindow);

    const std::string values = bytrow::bench::RandomValues(n);
    std::map<std::string, std::vector<double>> times;
    const auto timed = [&times](const std::string& key, const std::function<void()>& work) {
        const double cpu0 = CpuMs();
        const auto t0 = Clock::now();
        work();
        times[key].push_back(Ms(Clock::now() - t0));
        times["cpu_" + key].push_back(CpuMs() - cpu0);
    };

    // Every command once before the timed runs: the texts the floors take,
    // and the check that the commands give what they should.
    form.Button2->click();
    Drain();
    const std::string memo1Text = form.Memo1->Text();
    form.Button3->click();
    Drain();
    const std::string rows = form.Memo2->Text();
    form.Button1->click();
    {
        BoxCloser closer;
        form.Button4->click();
    }
    Drain();
    Require(bytrow::ReadFileBytes("b.txt") == rows, "b.txt is not Memo2's text");
    Require(bytrow::ReadFileBytes("b.bin") == values, "b.bin does not hold the values");

    // Once, for scale: the same text and rows into an editor with its default
    // settings.
    timed("load_default", [&] {
        SetRaw(*default1, memo1Text);
        Settle();
    });
    Drain();
    timed("rows_default", [&] {
        default2->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(rows.size()), rows.data());
        Settle();
    });
    SetRaw(*default1, "");
    SetRaw(*default2, "");
    Drain();

    // A command and its floor in turns: on every other run the floor goes
    // first, so what the one leaves behind (memory to reuse, file pages to
    // write back) weighs on both alike.
    const auto inTurns = [](int rep, const std::function<void()>& command, const std::function<void()>& floor) {
        Drain();
        (rep % 2 == 0 ? command : floor)();
        Drain();
        (rep % 2 == 0 ? floor : command)();
        Drain();
    };

    for (int rep = 0; rep < repetitions; ++rep) {
        // "load A.txt" against the same text into the floor editor; then the
        // same text into Memo1 by TMemo::SetText alone.
        inTurns(
            rep,
            [&] {
                timed("load", [&] {
                    form.Button2->click();
                    Settle();
                });
                times["load_idle"].push_back(Drain());
            },
            [&] {
                timed("load_floor", [&] {
                    SetRaw(*floor1, memo1Text);
                    Settle();
                });
                times["load_floor_idle"].push_back(Drain());
            });
        timed("settext", [&] {
            form.Memo1->SetText(memo1Text);
            Settle();
        });

        // "-->>" into an empty Memo2 against the same rows into an empty floor
        // editor.
        inTurns(
            rep,
            [&] {
                form.Memo2->SetText("");
                Drain();
                timed("rows", [&] {
                    form.Button3->click();
                    Settle();
                });
            },
            [&] {
                SetRaw(*floor2, "");
                Drain();
                timed("rows_floor", [&] {
                    floor2->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(rows.size()),
                        rows.data());
                    Settle();
                });
            });

        // "Save B.txt" against writing the same bytes.
        inTurns(
            rep,
            [&] {
                timed("save", [&] {
                    form.Button1->click();
                    Settle();
                });
            },
            [&] { timed("save_floor", [&] { bytrow::WriteFileBytes("floor.txt", rows); }); });

        // "Sqve B.bin" (the box closed at once) against one pass over Memo1's
        // text where the editor keeps it.
        inTurns(
            rep,
            [&] {
                BoxCloser closer;
                timed("sqve", [&] {
                    form.Button4->click();
                    Settle();
                });
            },
            [&] {
                timed("sqve_floor", [&] {
                    const std::string_view text = form.Memo1->TextView();
                    sink = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
                });
            });
    }
    Require(form.Memo2->Text() == rows && bytrow::ReadFileBytes("b.txt") == rows, "-->> or Save B.txt went wrong");
    Require(bytrow::ReadFileBytes("b.bin") == values, "b.bin does not hold the values");

    // Events during "Sqve B.bin" right after "load A.txt", when Memo1's
    // lines are to be found again.
    form.Button2->click();
    Drain();
    {
        BoxCloser closer;
        EventStamps stamps;
        stamps.Start();
        form.Button4->click();
        stamps.Stop();
        std::cout << "gap_ms " << stamps.LongestGapMs() << '\n';
        std::cout << "gap_looks " << stamps.Count() << '\n';
    }

    for (const auto& [key, list] : times)
        std::cout << "time_" << key << ' ' << Median(list) << '\n';
    return 0;
}

// Keeps the platform's notes (no runtime directory, no size hints offscreen)
// out of the table; only real errors pass.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "window_bench: " << message.toStdString() << '\n';
}

int RunChild(int argc, char** argv, const std::string& mode, std::size_t n, const std::string& file)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QApplication app(argc, argv);
    try {
        if (mode == "--peak")
            return RunPeak(n, file);
        return RunTimes(n, file, EnvInt("BENCH_REPETITIONS", 5));
    } catch (const bytrow::Exception& failure) {
        std::cerr << "window_bench: " << failure.Message() << '\n';
    } catch (const std::exception& failure) {
        std::cerr << "window_bench: " << failure.what() << '\n';
    }
    return 1;
}

// ---- The gathering process --------------------------------------------------------

using Figures = std::map<std::string, double>;

// Runs this program again with the arguments and reads the "name value"
// lines it prints.
Figures RunSelf(const std::vector<std::string>& arguments)
{
    std::string command = "'";
    command += std::filesystem::read_symlink("/proc/self/exe").string();
    command += '\'';
    for (const auto& word : arguments) {
        command += " '";
        command += word;
        command += '\'';
    }
    FILE* pipe = ::popen(command.c_str(), "r");
    Require(pipe != nullptr, "cannot start " + command);
    std::string output;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, got);
    Require(::pclose(pipe) == 0, command + " failed");
    Figures figures;
    std::istringstream lines(output);
    std::string name;
    double value;
    while (lines >> name >> value)
        figures[name] = value;
    return figures;
}

// Wall time of one run of a program, whole process, its output to a file.
double TimeProcess(const std::vector<std::string>& arguments, const std::string& output)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    int status = 0;
    if (failed == 0)
        ::waitpid(pid, &status, 0);
    const double ms = Ms(Clock::now() - t0);
    posix_spawn_file_actions_destroy(&actions);
    Require(failed == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0, arguments[0] + " failed");
    return ms;
}

// The median of `xxd -r -p a-N.txt`: from bench/run.sh's xxd.txt when there
// is one, timed here otherwise.
double XxdMedian(const std::filesystem::path& data, std::size_t n, const std::string& how)
{
    std::ifstream known(data / "xxd.txt");
    std::string name;
    std::size_t size;
    double ms;
    while (known >> name >> size >> ms)
        if (name == "xxd-r-p" && size == n)
            return ms;
    if (how == "known")
        return 0;
    const std::string source = (data / ("a-" + std::to_string(n) + ".txt")).string();
    const std::string output = (data / "xxd.out").string();
    std::vector<double> runs;
    for (int i = EnvInt("XXD_RUNS", 5); i > 0; --i)
        runs.push_back(TimeProcess({"xxd", "-r", "-p", source}, output));
    Require(bytrow::ReadFileBytes(output) == bytrow::bench::RandomValues(n), "xxd -r -p gives other bytes");
    return Median(runs);
}

struct Verdicts {
    int failed = 0;

    void Check(const std::string& what, double value, double limit, const std::string& unit)
    {
        const bool met = value <= limit;
        failed += met ? 0 : 1;
        std::printf("  %-58s %9.2f %-3s (target <= %g) %s\n", what.c_str(), value, unit.c_str(), limit,
            met ? "met" : "NOT MET");
    }
};

int Gather()
{
    std::unique_ptr<bytrow::bench::TempDirectory> own;
    std::filesystem::path data;
    if (const char* given = std::getenv("BYTROW_BENCH_DATA"); given != nullptr && *given != '\0') {
        data = given;
    } else {
        own = std::make_unique<bytrow::bench::TempDirectory>();
        data = own->Path();
    }
    const std::vector<std::size_t> sizes{Small, Large};
    for (const std::size_t n : sizes) {
        const auto file = data / ("a-" + std::to_string(n) + ".txt");
        if (!std::filesystem::exists(file))
            bytrow::WriteFileBytes(file.string(), bytrow::bench::SourceText(bytrow::bench::RandomValues(n)));
    }
    const double xxdSmall = XxdMedian(data, Small, "time");
    const double xxdLarge = XxdMedian(data, Large, "known");

    std::map<std::size_t, Figures> figures;
    for (const std::size_t n : sizes) {
        const std::string file = (data / ("a-" + std::to_string(n) + ".txt")).string();
        figures[n] = RunSelf({"--peak", std::to_string(n), file});
        for (const auto& [name, value] : RunSelf({"--time", std::to_string(n), file}))
            figures[n][name] = value;
    }

    struct Row {
        const char* label;
        const char* key;
    };
    const Row rows[] = {
        {"load A.txt", "load"},
        {"  TMemo::SetText alone", "settext"},
        {"-->>", "rows"},
        {"Save B.txt", "save"},
        {"Sqve B.bin", "sqve"},
    };
    const int repetitions = EnvInt("BENCH_REPETITIONS", 5);
    std::printf("Window commands: median of %d runs each, ms, offscreen platform; time is wall time,\n"
                "cpu the processor time of the process over the same runs (other programs left out)\n",
        repetitions);
    std::printf("%-24s %10s %9s %9s %6s %9s %9s %6s\n", "command", "N", "time", "floor", "ratio", "cpu", "floor",
        "ratio");
    for (const std::size_t n : sizes) {
        Figures& f = figures[n];
        for (const Row& row : rows) {
            const std::string floorKey = row.key == std::string("settext") ? "load" : row.key;
            const double time = f[std::string("time_") + row.key];
            const double floor = f["time_" + floorKey + "_floor"];
            const double cpu = f[std::string("time_cpu_") + row.key];
            const double cpuFloor = f["time_cpu_" + floorKey + "_floor"];
            std::printf("%-24s %10s %9.2f %9.2f %6.2f %9.2f %9.2f %6.2f\n", row.label, Grouped(n).c_str(), time, floor,
                time / floor, cpu, cpuFloor, cpu / cpuFloor);
        }
    }
    std::printf("Floors: the editor set up as the memo sets it up (same size, font, wrapping, settings), fed\n"
                "  by raw editor calls with change notices off, none of the memo's code running.\n"
                "  load A.txt, SetText: SCI_CLEARALL + SCI_APPENDTEXT of Memo1's text (no undo), and the repaint.\n"
                "  -->>: SCI_APPENDTEXT of the same rows into an empty editor (one undo step), and the repaint.\n"
                "  Save B.txt: WriteFileBytes of Memo2's text. Sqve B.bin: one pass over Memo1's text where the\n"
                "  editor keeps it (its line breaks counted), nothing copied.\n"
                "  Each command and its floor run in turns, the floor first on every other run.\n");
    std::printf("The same text and rows into a QsciScintilla with its default settings, for scale (one run):\n");
    for (const std::size_t n : sizes)
        std::printf("  N=%-10s load %.2f ms, -->> %.2f ms\n", Grouped(n).c_str(), figures[n]["time_load_default"],
            figures[n]["time_rows_default"]);
    std::printf("Editor's layout of the lines off screen after load A.txt (in idle slices, both memos):\n");
    for (const std::size_t n : sizes)
        std::printf("  N=%-10s %10.2f ms (floor editor %.2f ms)\n", Grouped(n).c_str(), figures[n]["time_load_idle"],
            figures[n]["time_load_floor_idle"]);
    std::printf("Sqve B.bin against xxd -r -p on the same a.txt (whole process, median):\n");
    std::printf("  N=%-10s %10.2f ms vs %.2f ms = %.2f\n", Grouped(Small).c_str(), figures[Small]["time_sqve"],
        xxdSmall, figures[Small]["time_sqve"] / xxdSmall);
    if (xxdLarge > 0)
        std::printf("  N=%-10s %10.2f ms vs %.2f ms = %.2f\n", Grouped(Large).c_str(), figures[Large]["time_sqve"],
            xxdLarge, figures[Large]["time_sqve"] / xxdLarge);
    std::printf("Peak memory (ru_maxrss) after the four commands, each size in a process of its own:\n");
    for (const std::size_t n : sizes)
        std::printf("  N=%-10s %10.1f MB (window shown, empty: %.1f MB)\n", Grouped(n).c_str(),
            figures[n]["peak_kb"] / 1024, figures[n]["empty_kb"] / 1024);
    std::printf("Longest stretch without handling events during Sqve B.bin, right after load A.txt:\n");
    for (const std::size_t n : sizes)
        std::printf("  N=%-10s %10.2f ms (%.0f looks at the events)\n", Grouped(n).c_str(), figures[n]["gap_ms"],
            figures[n]["gap_looks"]);

    std::printf("Targets:\n");
    Verdicts verdicts;
    for (const Row& row : rows) {
        if (row.key == std::string("settext"))
            continue;
        const std::string key = std::string("time_") + row.key;
        Figures& small = figures[Small];
        verdicts.Check(std::string(row.label) + " / floor, N=819,200", small[key] / small[key + "_floor"],
            FloorRatioLimit, "x");
        verdicts.Check(std::string(row.label) + " time, N=819,200", small[key], CommandLimitMs, "ms");
        verdicts.Check(std::string(row.label) + " N=3,276,800 / N=819,200", figures[Large][key] / small[key],
            GrowthLimit, "x");
    }
    verdicts.Check("Sqve B.bin / xxd -r -p, N=819,200", figures[Small]["time_sqve"] / xxdSmall, XxdRatioLimit, "x");
    verdicts.Check("peak memory, N=819,200", figures[Small]["peak_kb"] / 1024, PeakLimitMb, "MB");
    verdicts.Check("longest stretch without events, N=3,276,800", figures[Large]["gap_ms"], GapLimitMs, "ms");
    return verdicts.failed == 0 ? 0 : 1;
}

} // namespace

} // namespace bytrow

int main(int argc, char** argv)
{
    if (argc == 4) {
        const std::string mode = argv[1];
        if (mode == "--peak" || mode == "--time")
            return bytrow::RunChild(argc, argv, mode, std::stoul(argv[2]), argv[3]);
    }
    if (argc != 1) {
        std::cerr << "usage: window_bench\n";
        return 2;
    }
    try {
        return bytrow::Gather();
    } catch (const bytrow::Exception& failure) {
        std::cerr << "window_bench: " << failure.Message() << '\n';
    } catch (const std::exception& failure) {
        std::cerr << "window_bench: " << failure.what() << '\n';
    }
    return 1;
}
