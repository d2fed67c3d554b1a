// Speed of the memo's text model on the work a memo hands it at its largest:
// places and widths in one unwrapped row of 20 MB, Ctrl+A and Delete on the
// 134 MB Memo1 holds after a 100 MB load, with its Undo and Redo, and rows of
// literals appended a batch at a time, and the byte image of Memo1's lines
// as "Sqve B.bin" reads them. Each figure is the model's part
// alone, without the window. Five rounds of a new text and appended rows
// show the memory the models hold: resident after each round.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "BenchData.h"
#include "conversions/ByteImage.h"
#include "conversions/LineList.h"
#include "conversions/LiteralRows.h"
#include "textmodel/Advances.h"
#include "textmodel/CaretMoves.h"
#include "textmodel/DisplayLineSource.h"
#include "textmodel/TextModel.h"

namespace {

using namespace bytrow;

constexpr std::size_t LongRow = std::size_t{20} << 20;
// 33,554,432 values are 100 MB of "a.txt", and 134 MB in Memo1 (one value
// and CR LF a line).
constexpr std::size_t LoadValues = 33'554'432;
// The rows "-->>" appends a batch at a time: 256 rows of 16 values.
constexpr std::size_t BatchValues = 16 * 256;

// Widths as a memo's font gives them: seven pixels a byte, wider and
// narrower ones here and there, tab stops every eight bytes.
Advances FontWidths()
{
    std::array<std::int32_t, 256> widths{};
    for (std::size_t b = 0; b < widths.size(); ++b)
        widths[b] = static_cast<std::int32_t>((6 + b % 3) * Advances::Unit);
    widths['\t'] = static_cast<std::int32_t>(56 * Advances::Unit);
    return Advances(widths);
}

// Memo1 wraps at about 300 pixels; Memo2 wraps nothing.
constexpr std::int64_t Memo1Width = 300 * Advances::Unit;

std::string ValuesText(std::size_t count)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    const std::string values = bench::RandomValues(count);
    std::string text;
    text.reserve(4 * count);
    for (const char value : values) {
        const auto byte = static_cast<unsigned char>(value);
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
        text += "\r\n";
    }
    return text;
}

// A memo that does not wrap, holding one line of 20 MB, the caret at its end.
TextModel& LongRowModel()
{
    static const std::unique_ptr<TextModel> model = [] {
        auto made = std::make_unique<TextModel>();
        made->SetLayout(FontWidths(), 0);
        made->SetText(bench::OneLongLine(LongRow));
        made->CompleteLayout();
        return made;
    }();
    return *model;
}

// Where the pen stands at the end of the row, as the caret is drawn there.
void BM_LongRowXOfEnd(benchmark::State& state)
{
    const TextModel& model = LongRowModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(CaretMoves::XOf(model, {model.Size(), false}));
}
BENCHMARK(BM_LongRowXOfEnd)->Unit(benchmark::kMicrosecond);

// The place nearest a point near the row's end, as a click there finds it.
void BM_LongRowPlaceAtX(benchmark::State& state)
{
    const TextModel& model = LongRowModel();
    const std::int64_t x = CaretMoves::XOf(model, {model.Size() - 1000, false});
    for (auto _ : state)
        benchmark::DoNotOptimize(CaretMoves::AtX(model, 0, x));
}
BENCHMARK(BM_LongRowPlaceAtX)->Unit(benchmark::kMicrosecond);

// A key typed at the end of the row and the caret's place after it, then
// Backspace and the caret's place again: two keys an iteration.
void BM_LongRowKeyAtEnd(benchmark::State& state)
{
    TextModel& model = LongRowModel();
    for (auto _ : state) {
        model.Replace(model.Size(), 0, "x", EditKind::Typing);
        benchmark::DoNotOptimize(CaretMoves::XOf(model, {model.Size(), false}));
        model.Replace(model.Size() - 1, 1, "", EditKind::Backspace);
        benchmark::DoNotOptimize(CaretMoves::XOf(model, {model.Size(), false}));
    }
    model.StopJoining();
}
BENCHMARK(BM_LongRowKeyAtEnd)->Unit(benchmark::kMicrosecond);

// The widest row after a key typed at the end of the long row, as the
// scroll range asks for it: the first question after an edit.
void BM_LongRowWidestAfterAKey(benchmark::State& state)
{
    TextModel& model = LongRowModel();
    for (auto _ : state) {
        model.Replace(model.Size(), 0, "x", EditKind::Typing);
        benchmark::DoNotOptimize(model.WidestRow());
        model.Replace(model.Size() - 1, 1, "", EditKind::Backspace);
        benchmark::DoNotOptimize(model.WidestRow());
    }
    model.StopJoining();
}
BENCHMARK(BM_LongRowWidestAfterAKey)->Unit(benchmark::kMicrosecond);

// Shift+Home at the end of the row: the row's start, the selection's two
// edges, and the place at the view's left edge while it shows the end.
void BM_LongRowShiftHome(benchmark::State& state)
{
    const TextModel& model = LongRowModel();
    const CaretMoves::Caret end{model.Size(), false};
    for (auto _ : state) {
        const CaretMoves::Caret start = CaretMoves::RowStart(model, end);
        const std::int64_t from = CaretMoves::XOf(model, start);
        const std::int64_t to = CaretMoves::XOf(model, end);
        benchmark::DoNotOptimize(from);
        benchmark::DoNotOptimize(CaretMoves::AtX(model, 0, std::max<std::int64_t>(0, to - 800 * Advances::Unit)));
    }
}
BENCHMARK(BM_LongRowShiftHome)->Unit(benchmark::kMicrosecond);

// Memo1 after a 100 MB load, its rows laid out.
TextModel& LoadedModel()
{
    static const std::unique_ptr<TextModel> model = [] {
        auto made = std::make_unique<TextModel>();
        made->SetLayout(FontWidths(), Memo1Width);
        made->SetText(ValuesText(LoadValues));
        made->CompleteLayout();
        return made;
    }();
    return *model;
}

void BM_SelectAllDelete(benchmark::State& state)
{
    TextModel& model = LoadedModel();
    for (auto _ : state) {
        model.Replace(0, model.Size(), "");
        state.PauseTiming();
        model.Undo();
        model.CompleteLayout();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAllDelete)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SelectAllDeleteUndo(benchmark::State& state)
{
    TextModel& model = LoadedModel();
    for (auto _ : state) {
        state.PauseTiming();
        model.Replace(0, model.Size(), "");
        state.ResumeTiming();
        model.Undo();
        state.PauseTiming();
        model.CompleteLayout();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAllDeleteUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SelectAllDeleteRedo(benchmark::State& state)
{
    TextModel& model = LoadedModel();
    for (auto _ : state) {
        state.PauseTiming();
        model.Replace(0, model.Size(), "");
        model.Undo();
        model.CompleteLayout();
        state.ResumeTiming();
        model.Redo();
        state.PauseTiming();
        model.Undo();
        model.CompleteLayout();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAllDeleteRedo)->Unit(benchmark::kMillisecond)->Iterations(3);

// The rows of `values` as "-->>" makes them, a batch of lines at a time.
std::vector<LineList> RowBatches(std::size_t values)
{
    const std::string bytes = bench::RandomValues(values);
    std::vector<LineList> batches;
    for (std::size_t first = 0; first < bytes.size(); first += BatchValues) {
        LineList lines;
        for (std::size_t i = first; i < std::min(bytes.size(), first + BatchValues); ++i) {
            static constexpr char Digits[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(bytes[i]);
            const char digits[] = {Digits[byte >> 4], Digits[byte & 0x0F]};
            lines.push_back(std::string_view(digits, 2));
        }
        batches.push_back(BuildLiteralRows(lines));
    }
    return batches;
}

std::size_t BatchesBytes(const std::vector<LineList>& batches)
{
    std::size_t bytes = 0;
    for (const LineList& rows : batches) {
        for (const std::string_view row : rows)
            bytes += row.size() + 2;
    }
    return bytes;
}

// About 100 MB of rows appended to Memo2, a batch at a time: the whole, and
// the longest batch.
void BM_AppendRows(benchmark::State& state)
{
    static const std::vector<LineList> batches = RowBatches(std::size_t{20} << 20);
    const std::size_t bytes = BatchesBytes(batches);
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<TextModel>();
        model->SetLayout(FontWidths(), state.range(0) != 0 ? Memo1Width : 0);
        state.ResumeTiming();
        model->BeginAppend();
        model->Reserve(bytes);
        for (const LineList& rows : batches) {
            const auto start = std::chrono::steady_clock::now();
            model->AppendLines(rows);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
        }
        model->EndAppend();
        model->CompleteLayout();
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["longest_batch_ms"] = longest;
}
BENCHMARK(BM_AppendRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// The byte image of 100 MB of values in Memo1 (33,554,432 lines, CR LF),
// laid out as the window lays it out (Arg 1: wrapped at Memo1's width), read
// as "Sqve B.bin" reads it: the conversion alone, nothing written.
void BM_ByteImageOfDisplayLines(benchmark::State& state)
{
    static const std::string text = ValuesText(LoadValues);
    TextModel model;
    model.SetLayout(FontWidths(), state.range(0) != 0 ? Memo1Width : 0);
    model.SetText(text);
    model.CompleteLayout();
    for (auto _ : state) {
        DisplayLineSource lines(model);
        benchmark::DoNotOptimize(BuildByteImage(lines));
    }
    state.counters["ns_per_line"] = benchmark::Counter(static_cast<double>(LoadValues) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ByteImageOfDisplayLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Memo2 holding about 100 MB of rows (1.3 million), measured: a key typed at
// its top, then the widest row, as the scroll range asks for it after the
// key (every block's place is worked out again), then Backspace and the
// widest again.
void BM_ManyRowsWidestAfterAKeyAtTheTop(benchmark::State& state)
{
    static const std::unique_ptr<TextModel> model = [] {
        auto made = std::make_unique<TextModel>();
        made->SetLayout(FontWidths(), 0);
        made->BeginAppend();
        for (const LineList& rows : RowBatches(std::size_t{20} << 20))
            made->AppendLines(rows);
        made->EndAppend();
        made->CompleteLayout();
        return made;
    }();
    for (auto _ : state) {
        model->Replace(0, 0, "x", EditKind::Typing);
        benchmark::DoNotOptimize(model->WidestRow());
        model->Replace(0, 1, "", EditKind::Delete);
        benchmark::DoNotOptimize(model->WidestRow());
    }
    model->StopJoining();
    state.counters["rows"] = static_cast<double>(model->Rows());
}
BENCHMARK(BM_ManyRowsWidestAfterAKeyAtTheTop)->Unit(benchmark::kMicrosecond);

double ResidentMb()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

// Five rounds of a 100 MB load into Memo1 and its rows appended to Memo2,
// each an undo step of its memo: the memory resident after each round, with
// the system's undo budget (0) or one of the given megabytes.
void BM_FiveRounds(benchmark::State& state)
{
    const std::string text = ValuesText(LoadValues);
    const std::vector<LineList> batches = RowBatches(LoadValues);
    const std::size_t bytes = BatchesBytes(batches);
    const std::size_t budget = state.range(0) == 0 ? UndoHistory::SystemBudget
                                                   : static_cast<std::size_t>(state.range(0)) << 20;
    for (auto _ : state) {
        TextModel memo1(TextModel::EditLayoutBytes, budget);
        TextModel memo2(TextModel::EditLayoutBytes, budget);
        memo1.SetLayout(FontWidths(), Memo1Width);
        memo2.SetLayout(FontWidths(), 0);
        for (int round = 1; round <= 5; ++round) {
            memo1.SetText(text);
            memo1.CompleteLayout();
            memo2.BeginAppend();
            memo2.Reserve(bytes);
            for (const LineList& rows : batches)
                memo2.AppendLines(rows);
            memo2.EndAppend();
            memo2.CompleteLayout();
            state.counters["round" + std::to_string(round) + "_MB"] = ResidentMb();
        }
        state.counters["undo_held_MB"] = static_cast<double>(memo1.UndoHeldBytes() + memo2.UndoHeldBytes()) / 1e6;
        state.counters["texts_MB"] = static_cast<double>(memo1.Size() + memo2.Size()) / 1e6;
    }
}
BENCHMARK(BM_FiveRounds)->Arg(0)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
