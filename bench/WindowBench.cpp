// Speed of the window's commands on large inputs, against what the memo
// itself needs for the same work.
//
//   window_bench
//
// Every size runs in processes of its own, so the peak memory of one size is
// not that of another: one process only runs the four commands once and reads
// its peak and the bytes the two memos then hold; another times each command
// by clicking its button, several times, beside the memo's floor for the same
// work, and measures how long the window goes without handling its events
// during "Sqve B.bin". This process gathers their figures and prints one
// table.
//
// Environment:
//   BYTROW_BENCH_DATA  a directory holding a-N.txt (and xxd.txt with lines
//                      "xxd-r-p N ms" and "xxd-i N ms" from bench/run.sh);
//                      without it the data is made here and xxd is timed here.
//   BENCH_REPETITIONS  timed runs of each command, default 5 (median shown).
//   XXD_RUNS           runs of xxd when it is timed here, default 5.

#include <algorithm>
#include <chrono>
#include <cmath>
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

#include "BenchData.h"
#include "TempDirectory.h"
#include "app/Application.h"
#include "memo/TMemo.h"
#include "app/Unit1.h"
#include "conversions/ByteImage.h"
#include "conversions/Exception.h"
#include "conversions/FileIo.h"
#include "conversions/LiteralRows.h"
#include "conversions/RowSink.h"
#include "textmodel/DisplayLineSource.h"

extern char** environ;

namespace bytrow {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t Small = 819'200;
constexpr std::size_t Large = 3'276'800;
constexpr std::size_t Huge = 33'554'432; // 100 MB of "a.txt"

// The targets the figures are held against.
constexpr double HugeLoadPerXxd = 1;     // load A.txt / xxd -r -p at Huge
constexpr double HugeRowsPerXxd = 0.5;   // -->> / xxd -i at Huge
constexpr double HugeSqvePerXxd = 1;     // Sqve B.bin / xxd -r -p at Huge
constexpr double CommandLimitMs = 1000;  // any command at Small
constexpr double XxdRatioLimit = 10;     // "Sqve B.bin" / xxd -r -p at Small
constexpr double GrowthLimit = 4.5;      // time at Large / time at Small
constexpr double PerValueLimit = 1.3;    // time per value at Huge / at Small
constexpr double PeakLimitMb = 250;      // peak with Small values loaded and converted
constexpr double PeakPerHeldLimit = 1.5; // peak at Huge / bytes the two memos hold
constexpr double GapLimitMs = 50;        // longest stretch without events at Large and Huge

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

long long NanosecondsOf(Clock::time_point t)
{
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
}

long PeakKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Require(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// ---- Inside one process per size ------------------------------------------------

// Lets the window handle what is waiting once: the repaint after a command.
void Settle()
{
    QCoreApplication::processEvents();
}

// Lets the window handle events until it has nothing left to do, the memo's
// layout of the rows off screen included (it works through them in slices
// while the window is idle). Returns the time that took.
double Drain()
{
    const auto start = Clock::now();
    int quiet = 0;
    while (quiet < 3 && Ms(Clock::now() - start) < 120'000) {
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
    // end of the measurement counted as looks, and where it began and ended.
    struct Gap {
        double ms = 0;
        Clock::time_point from;
        Clock::time_point to;
    };
    Gap LongestGap() const
    {
        Gap longest;
        Clock::time_point previous = start_;
        for (const auto& stamp : stamps_) {
            if (Ms(stamp - previous) > longest.ms)
                longest = {Ms(stamp - previous), previous, stamp};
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

// The floor: a memo like the window's (same wrapping, font and size), in a
// window of its own, given the same work directly, through the memo's own
// calls, with no command and no pump around it.
TMemo* FloorMemo(const TMemo& like, QWidget* parent)
{
    auto* memo = new TMemo(like.Wraps(), parent);
    memo->setFont(like.font());
    memo->setGeometry(like.geometry());
    return memo;
}

// The rows "-->>" makes, as they reach the memo: the room asked for first,
// then the batches.
class MadeRows : public RowSink {
public:
    void MakeRoom(std::size_t bytes) override { room += bytes; }
    void Append(const LineBatch& rows) override { batches.push_back(Strings(rows)); }

    std::size_t room = 0;
    std::vector<LineList> batches;
};

// A window as the program shows it.
struct Session {
    Session()
    {
        form.show();
        WaitExposed(form);
    }

    TForm1 form;
};

// A scratch directory holding a copy of the input as a.txt, the current
// directory while it lives.
class Scratch {
public:
    explicit Scratch(const std::string& sourceFile)
    {
        // Copied by the system: the bytes never pass through this process,
        // whose peak memory is measured.
        std::filesystem::copy_file(sourceFile, directory_.Path() / "a.txt");
        std::filesystem::current_path(directory_.Path());
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::current_path("/", ignored);
    }

private:
    bench::TempDirectory directory_;
};

// --peak N FILE: the four commands once, then the process's peak memory and
// the bytes the two memos hold.
int RunPeak(std::size_t n, const std::string& sourceFile)
{
    Scratch scratch(sourceFile);
    Session session;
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
    // Read before the checks, which take memory of their own.
    const long peak = PeakKb();
    std::cout << "peak_kb " << peak << '\n';
    std::cout << "held_bytes " << form.Memo1->Model().Size() + form.Memo2->Model().Size() << '\n';
    Require(ReadFileBytes("b.bin") == bench::RandomValues(n), "b.bin does not hold the values");
    return 0;
}

// --time N FILE: every command by its button and its floor, several times,
// each time in a fresh window; then the events during "Sqve B.bin".
int RunTimes(std::size_t n, const std::string& sourceFile, int repetitions)
{
    Scratch scratch(sourceFile);
    const std::string values = bench::RandomValues(n);

    // What the floors take, made once by the commands' own conversions: the
    // text "load A.txt" gives Memo1 and the rows "-->>" makes of it.
    std::string memo1Text;
    MadeRows made;
    {
        Session session;
        session.form.Button2->click();
        Drain();
        memo1Text = session.form.Memo1->Text();
        DisplayLineSource lines(session.form.Memo1->Model());
        AppendLiteralRows(lines, made);
    }

    std::map<std::string, std::vector<double>> times;
    const auto timed = [&times](const std::string& key, const std::function<void()>& work) {
        const double cpu0 = CpuMs();
        const auto t0 = Clock::now();
        work();
        times[key].push_back(Ms(Clock::now() - t0));
        times["cpu_" + key].push_back(CpuMs() - cpu0);
    };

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
        // Every run starts from empty memos, as the program does: the memos'
        // undo histories of one run do not weigh on the next.
        Session session;
        TForm1& form = session.form;
        QWidget floorWindow;
        floorWindow.resize(form.size());
        TMemo* floor1 = FloorMemo(*form.Memo1, &floorWindow);
        TMemo* floor2 = FloorMemo(*form.Memo2, &floorWindow);
        floorWindow.show();
        WaitExposed(floorWindow);

        // "load A.txt" against TMemo::SetText of the text it makes, already
        // made (the copy handed over is made before the clock starts), and
        // the repaint.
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
                std::string text = memo1Text;
                timed("load_floor", [&] {
                    floor1->SetText(std::move(text));
                    Settle();
                });
                times["load_floor_idle"].push_back(Drain());
            });

        // "-->>" into the empty Memo2 against the same rows appended to an
        // empty memo the way the command appends them, and the repaint.
        inTurns(
            rep,
            [&] {
                timed("rows", [&] {
                    form.Button3->click();
                    Settle();
                });
            },
            [&] {
                timed("rows_floor", [&] {
                    floor2->MakeRoom(made.room);
                    floor2->BeginAppend();
                    for (const LineList& batch : made.batches)
                        floor2->AppendBatch(batch);
                    floor2->EndAppend();
                    Settle();
                });
            });

        // "Save B.txt" against writing the pieces the memo keeps its text in.
        inTurns(
            rep,
            [&] {
                timed("save", [&] {
                    form.Button1->click();
                    Settle();
                });
            },
            [&] { timed("save_floor", [&] { WriteFileBytes("floor.txt", floor2->Model().All()); }); });

        // "Sqve B.bin" (the box closed at once) against the conversion alone:
        // the byte image of the memo's lines, not written anywhere.
        std::string image;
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
                    DisplayLineSource lines(floor1->Model());
                    image = BuildByteImage(lines);
                });
            });

        // Every run gave what it should, the floors too.
        Require(form.Memo1->Text() == memo1Text && floor1->Text() == memo1Text, "load A.txt went wrong");
        const std::string rows = form.Memo2->Text();
        Require(floor2->Text() == rows && rows.size() <= made.room, "-->> and its floor differ");
        Require(ReadFileBytes("b.txt") == rows && ReadFileBytes("floor.txt") == rows, "Save B.txt went wrong");
        Require(ReadFileBytes("b.bin") == values && image == values, "b.bin does not hold the values");
    }

    // Events during "Sqve B.bin" right after "load A.txt".
    {
        Session session;
        session.form.Button2->click();
        Drain();
        BoxCloser closer;
        EventStamps stamps;
        stamps.Start();
        session.form.Button4->click();
        stamps.Stop();
        const EventStamps::Gap gap = stamps.LongestGap();
        std::cout << "gap_ms " << gap.ms << '\n';
        std::cout << "gap_looks " << stamps.Count() << '\n';
        // Where it was, in ns of the monotonic clock, to find it in a profile
        // (perf record -k CLOCK_MONOTONIC).
        std::cout << "gap_from_ns " << NanosecondsOf(gap.from) << '\n';
        std::cout << "gap_to_ns " << NanosecondsOf(gap.to) << '\n';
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
    SetUpApplication();
    try {
        if (mode == "--peak")
            return RunPeak(n, file);
        return RunTimes(n, file, EnvInt("BENCH_REPETITIONS", 5));
    } catch (const Exception& failure) {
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

std::string SourcePath(const std::filesystem::path& data, std::size_t n)
{
    return (data / ("a-" + std::to_string(n) + ".txt")).string();
}

std::string ValuesPath(const std::filesystem::path& data, std::size_t n)
{
    return (data / ("values-" + std::to_string(n) + ".bin")).string();
}

// The median of an xxd command on the data of size n: "xxd-r-p" (xxd -r -p
// a-N.txt) or "xxd-i" (xxd -i values-N.bin). From bench/run.sh's xxd.txt
// when it has it; otherwise timed here when `timeHere`, else 0.
double XxdMedian(const std::filesystem::path& data, std::size_t n, const std::string& which, bool timeHere)
{
    std::ifstream known(data / "xxd.txt");
    std::string name;
    std::size_t size;
    double ms;
    while (known >> name >> size >> ms)
        if (name == which && size == n)
            return ms;
    if (!timeHere)
        return 0;
    const bool reverse = which == "xxd-r-p";
    const std::string output = (data / "xxd.out").string();
    std::vector<double> runs;
    for (int i = EnvInt("XXD_RUNS", 5); i > 0; --i) {
        if (reverse)
            runs.push_back(TimeProcess({"xxd", "-r", "-p", SourcePath(data, n)}, output));
        else
            runs.push_back(TimeProcess({"xxd", "-i", ValuesPath(data, n)}, output));
    }
    if (reverse)
        Require(ReadFileBytes(output) == bench::RandomValues(n), "xxd -r -p gives other bytes");
    std::filesystem::remove(output);
    return Median(runs);
}

struct Verdicts {
    int failed = 0;

    void Check(const std::string& what, double value, double limit, const std::string& unit)
    {
        const bool met = std::isfinite(value) && value <= limit;
        failed += met ? 0 : 1;
        std::printf("  %-62s %9.2f %-3s (target <= %g) %s\n", what.c_str(), value, unit.c_str(), limit,
            met ? "met" : "NOT MET");
    }
};

int Gather()
{
    std::unique_ptr<bench::TempDirectory> own;
    std::filesystem::path data;
    if (const char* given = std::getenv("BYTROW_BENCH_DATA"); given != nullptr && *given != '\0') {
        data = given;
    } else {
        own = std::make_unique<bench::TempDirectory>();
        data = own->Path();
    }
    const std::vector<std::size_t> sizes{Small, Large, Huge};
    for (const std::size_t n : sizes) {
        if (!std::filesystem::exists(SourcePath(data, n)) || !std::filesystem::exists(ValuesPath(data, n))) {
            const std::string values = bench::RandomValues(n);
            WriteFileBytes(SourcePath(data, n), bench::SourceText(values));
            WriteFileBytes(ValuesPath(data, n), values);
        }
    }
    std::map<std::size_t, double> xxdReverse;
    std::map<std::size_t, double> xxdInclude;
    for (const std::size_t n : sizes) {
        xxdReverse[n] = XxdMedian(data, n, "xxd-r-p", n != Large);
        xxdInclude[n] = XxdMedian(data, n, "xxd-i", n == Huge);
    }

    // A size whose process failed shows no figures and fails its targets.
    std::map<std::size_t, Figures> figures;
    int failed = 0;
    for (const std::size_t n : sizes) {
        std::cerr << "window_bench: N=" << Grouped(n) << '\n';
        const std::string file = SourcePath(data, n);
        try {
            figures[n] = RunSelf({"--peak", std::to_string(n), file});
            for (const auto& [name, value] : RunSelf({"--time", std::to_string(n), file}))
                figures[n][name] = value;
        } catch (const std::exception& failure) {
            std::cerr << "window_bench: " << failure.what() << '\n';
            ++failed;
        }
    }
    const auto figure = [&figures](std::size_t n, const std::string& name) {
        const Figures& f = figures[n];
        const auto found = f.find(name);
        return found == f.end() ? NAN : found->second;
    };

    struct Row {
        const char* label;
        const char* key;
    };
    const Row rows[] = {
        {"load A.txt", "load"},
        {"-->>", "rows"},
        {"Save B.txt", "save"},
        {"Sqve B.bin", "sqve"},
    };
    const int repetitions = EnvInt("BENCH_REPETITIONS", 5);
    std::printf("Window commands: median of %d runs each, ms, offscreen platform; time is wall time,\n"
                "cpu the processor time of the process over the same runs (other programs left out),\n"
                "ns/value the time over the number of values\n",
        repetitions);
    std::printf("%-12s %11s %9s %9s %6s %9s %9s %6s %9s\n", "command", "N", "time", "floor", "ratio", "cpu", "floor",
        "ratio", "ns/value");
    for (const std::size_t n : sizes) {
        for (const Row& row : rows) {
            const std::string key = row.key;
            const double time = figure(n, "time_" + key);
            const double floor = figure(n, "time_" + key + "_floor");
            const double cpu = figure(n, "time_cpu_" + key);
            const double cpuFloor = figure(n, "time_cpu_" + key + "_floor");
            std::printf("%-12s %11s %9.2f %9.2f %6.2f %9.2f %9.2f %6.2f %9.2f\n", row.label, Grouped(n).c_str(), time,
                floor, time / floor, cpu, cpuFloor, cpu / cpuFloor, time * 1e6 / static_cast<double>(n));
        }
    }
    std::printf("Floors: a TMemo like the window's (same wrapping, font and size) in a window of its own, given\n"
                "  the same work through its own calls, no command and no pump around it:\n"
                "  load A.txt: TMemo::SetText of the text the command makes (made before), and one repaint.\n"
                "  -->>: the rows the command makes (made before), appended to an empty memo as the command\n"
                "  appends them: MakeRoom, BeginAppend, AppendBatch for each batch, EndAppend; one repaint.\n"
                "  Save B.txt: WriteFileBytes of the pieces the memo keeps its text in.\n"
                "  Sqve B.bin: the conversion alone, BuildByteImage over the memo's lines, nothing written.\n"
                "  Each run in a fresh window; each command and its floor in turns, the floor first on every\n"
                "  other run.\n");
    std::printf("Layout of the rows off screen after load A.txt (in idle slices, until the window is idle):\n");
    for (const std::size_t n : sizes)
        std::printf("  N=%-11s %10.2f ms (floor memo %.2f ms)\n", Grouped(n).c_str(), figure(n, "time_load_idle"),
            figure(n, "time_load_floor_idle"));

    std::printf("N=%s (100 MB of a.txt) beside xxd on the same data (whole process, median of its runs):\n",
        Grouped(Huge).c_str());
    const double loadHuge = figure(Huge, "time_load");
    const double rowsHuge = figure(Huge, "time_rows");
    const double saveHuge = figure(Huge, "time_save");
    const double sqveHuge = figure(Huge, "time_sqve");
    const auto beside = [](const char* what, double ours, const char* reference, double theirs) {
        if (theirs > 0)
            std::printf("  %-32s %10.2f ms   %-26s %10.2f ms = %6.2f\n", what, ours, reference, theirs, ours / theirs);
        else
            std::printf("  %-32s %10.2f ms   %-26s    not timed\n", what, ours, reference);
    };
    beside("load A.txt", loadHuge, "xxd -r -p a.txt", xxdReverse[Huge]);
    beside("Sqve B.bin", sqveHuge, "xxd -r -p a.txt", xxdReverse[Huge]);
    beside("load A.txt + Sqve B.bin", loadHuge + sqveHuge, "xxd -r -p a.txt", xxdReverse[Huge]);
    beside("-->>", rowsHuge, "xxd -i values.bin", xxdInclude[Huge]);
    beside("Save B.txt", saveHuge, "xxd -i values.bin", xxdInclude[Huge]);
    beside("-->> + Save B.txt", rowsHuge + saveHuge, "xxd -i values.bin", xxdInclude[Huge]);
    std::printf("Sqve B.bin against xxd -r -p on the same a.txt:\n");
    for (const std::size_t n : sizes)
        if (xxdReverse[n] > 0)
            std::printf("  N=%-11s %10.2f ms vs %.2f ms = %.2f\n", Grouped(n).c_str(), figure(n, "time_sqve"),
                xxdReverse[n], figure(n, "time_sqve") / xxdReverse[n]);
    std::printf("Peak memory (ru_maxrss) after the four commands, each size in a process of its own, against\n"
                "the bytes the two memos then hold:\n");
    for (const std::size_t n : sizes) {
        const double peakMb = figure(n, "peak_kb") / 1024;
        const double heldMb = figure(n, "held_bytes") / (1024 * 1024);
        std::printf("  N=%-11s %10.1f MB, memos hold %.1f MB = %.2f (window shown, empty: %.1f MB)\n",
            Grouped(n).c_str(), peakMb, heldMb, peakMb / heldMb, figure(n, "empty_kb") / 1024);
    }
    std::printf("Longest stretch without handling events during Sqve B.bin, right after load A.txt:\n");
    for (const std::size_t n : sizes)
        std::printf("  N=%-11s %10.2f ms (%.0f looks at the events)\n", Grouped(n).c_str(), figure(n, "gap_ms"),
            figure(n, "gap_looks"));

    std::printf("Targets:\n");
    Verdicts verdicts;
    for (const Row& row : rows) {
        const std::string key = std::string("time_") + row.key;
        const std::string label = row.label;
        verdicts.Check(label + " time, N=819,200", figure(Small, key), CommandLimitMs, "ms");
        verdicts.Check(label + " N=3,276,800 / N=819,200", figure(Large, key) / figure(Small, key), GrowthLimit, "x");
        verdicts.Check(label + " per value, N=33,554,432 / N=819,200",
            (figure(Huge, key) / static_cast<double>(Huge)) / (figure(Small, key) / static_cast<double>(Small)),
            PerValueLimit, "x");
    }
    // The floors do no conversion: their ratios are shown above, not held
    // against a limit. At 100 MB each command is held against xxd instead.
    verdicts.Check("load A.txt / xxd -r -p, N=33,554,432", figure(Huge, "time_load") / xxdReverse[Huge],
        HugeLoadPerXxd, "x");
    verdicts.Check("-->> / xxd -i, N=33,554,432", figure(Huge, "time_rows") / xxdInclude[Huge], HugeRowsPerXxd, "x");
    verdicts.Check("Sqve B.bin / xxd -r -p, N=33,554,432", figure(Huge, "time_sqve") / xxdReverse[Huge],
        HugeSqvePerXxd, "x");
    verdicts.Check("Sqve B.bin / xxd -r -p, N=819,200", figure(Small, "time_sqve") / xxdReverse[Small], XxdRatioLimit,
        "x");
    verdicts.Check("peak memory, N=819,200", figure(Small, "peak_kb") / 1024, PeakLimitMb, "MB");
    verdicts.Check("peak memory / bytes the memos hold, N=33,554,432",
        figure(Huge, "peak_kb") * 1024 / figure(Huge, "held_bytes"), PeakPerHeldLimit, "x");
    verdicts.Check("longest stretch without events, N=3,276,800", figure(Large, "gap_ms"), GapLimitMs, "ms");
    verdicts.Check("longest stretch without events, N=33,554,432", figure(Huge, "gap_ms"), GapLimitMs, "ms");
    return verdicts.failed == 0 && failed == 0 ? 0 : 1;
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
