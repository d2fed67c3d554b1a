// Speed of the conversions on large inputs: the "load A.txt" conversion whole
// and step by step, the literal rows and the byte image. Every benchmark
// reports the bytes of its input per second.
//
//   conversions_bench [--sizes=N,N,...] [Google Benchmark's flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BenchData.h"
#include "conversions/ByteImage.h"
#include "conversions/FileIo.h"
#include "conversions/LineText.h"
#include "conversions/LiteralRows.h"
#include "conversions/SourceSplitting.h"
#include "TempDirectory.h"

namespace {

using namespace bytrow;

constexpr std::int64_t Small = 819'200;
constexpr std::int64_t Large = 8'388'608;

// Everything one size of input needs, made once before the first benchmark
// of that size and kept for the others.
struct Input {
    std::string values;        // the random byte values
    std::string sourcePath;    // "a.txt" in the temporary directory
    std::size_t sourceSize;    // bytes of "a.txt"
    std::string sourceBytes;   // the bytes of "a.txt"
    LineList fileLines;        // its file lines
    std::string fileText;      // their text form
    LineList tokens;           // the tokens of that text
    std::string tokenText;     // their text form, what the left memo holds
    LineList memoLines;        // that text as the memo lists it
    LineList valueLines;       // one line per value
    std::size_t valueTextSize; // bytes of the value lines with CR LF each
};

bench::TempDirectory& Directory()
{
    static bench::TempDirectory directory;
    return directory;
}

const Input& InputOf(std::int64_t count)
{
    static std::map<std::int64_t, Input> inputs;
    auto found = inputs.find(count);
    if (found != inputs.end())
        return found->second;

    Input input;
    input.values = bench::RandomValues(static_cast<std::size_t>(count));
    input.sourceBytes = bench::SourceText(input.values);
    input.sourceSize = input.sourceBytes.size();
    input.sourcePath = (Directory().Path() / ("a-" + std::to_string(count) + ".txt")).string();
    WriteFileBytes(input.sourcePath, input.sourceBytes);
    input.fileLines = LoadFileLines(input.sourcePath);
    input.fileText = TextForm(input.fileLines);
    input.tokens = SplitSourceText(input.fileText);
    input.tokenText = TextForm(input.tokens);
    input.memoLines = SplitFileLines(input.tokenText);
    input.valueLines = bench::ValueLines(input.values);
    input.valueTextSize = TextForm(input.valueLines).size();
    return inputs.emplace(count, std::move(input)).first->second;
}

// Stops the benchmark when the conversions do not give back the values the
// data was made from, so a figure never stands for a wrong result.
bool Checked(benchmark::State& state, const Input& input)
{
    if (LoadSourceTokens(input.sourcePath) != input.tokenText) {
        state.SkipWithError("LoadSourceTokens differs from its steps");
        return false;
    }
    if (BuildByteImage(input.memoLines) != input.values || BuildByteImage(input.valueLines) != input.values) {
        state.SkipWithError("BuildByteImage does not give back the values");
        return false;
    }
    return true;
}

void SetBytes(benchmark::State& state, std::size_t perIteration)
{
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(perIteration));
}

// "load A.txt" whole: file lines, text form, split, text form of the tokens.
void BM_LoadSourceTokens(benchmark::State& state)
{
    const Input& input = InputOf(state.range(0));
    if (!Checked(state, input))
        return;
    for (auto _ : state) {
        std::string text = LoadSourceTokens(input.sourcePath);
        benchmark::DoNotOptimize(text.data());
    }
    SetBytes(state, input.sourceSize);
}

void BM_ReadFileBytes(benchmark::State& state)
{
    const Input& input = InputOf(state.range(0));
    for (auto _ : state) {
        std::string bytes = ReadFileBytes(input.sourcePath);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state, input.sourceSize);
}

void BM_LoadFileLines(benchmark::State& state)
{
    const Input& input = InputOf(state.range(0));
    for (auto _ : state) {
        LineList lines = LoadFileLines(input.sourcePath);
        benchmark::DoNotOptimize(lines);
    }
    SetBytes(state, input.sourceSize);
}

void BM_SplitFileLines(benchmark::State& state)
{
    const Input& input = InputOf(state.range(0));
    for (auto _ : state) {
        LineList lines = SplitFileLines(input.sourceBytes);
        benchmark::DoNotOptimize(lines);
    }
    SetBytes(state, input.sourceSize);
}

void BM_TextFormOfFileLines(benchmark::State& state)
{
    const Input& input = InputOf(state.range(0));
    for (auto _ : state) {
        std::string text = TextForm(input.fileLines);
        benchmark::DoNotOptimize(text.data());
    }
    SetBytes(state, input.fileText.size());
}

void BM_SplitSourceText(benchmark::State& state)
{
    const Input& input = InputOf(state.range(0));
    for (auto _ : state) {
        LineList tokens = SplitSourceText(input.fileText);
        benchmark::DoNotOptimize(tokens);
    }
    SetBytes(state, input.fileText.size());
}

void BM_TextFormOfTokens(benchmark::State& state)
{
    const Input& input = InputOf(state.range(0));
    for (auto _ : state) {
        std::string text = TextForm(input.tokens);
        benchmark::DoNotOptimize(text.data());
    }
    SetBytes(state, input.tokenText.size());
}

// SplitSourceText on the text form of "a.txt", then BuildByteImage over the
// lines the left memo shows for the tokens: the two conversions between an
// "a.txt" and its bytes.
void BM_SplitSourceTextAndBuildByteImage(benchmark::State& state)
{
    const Input& input = InputOf(state.range(0));
    if (!Checked(state, input))
        return;
    for (auto _ : state) {
        LineList tokens = SplitSourceText(input.fileText);
        benchmark::DoNotOptimize(tokens);
        std::string bytes = BuildByteImage(input.memoLines);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state, input.fileText.size());
}

void BM_BuildLiteralRows(benchmark::State& state)
{
    const Input& input = InputOf(state.range(0));
    for (auto _ : state) {
        LineList rows = BuildLiteralRows(input.valueLines);
        benchmark::DoNotOptimize(rows);
    }
    SetBytes(state, input.valueTextSize);
}

void BM_BuildByteImage(benchmark::State& state)
{
    const Input& input = InputOf(state.range(0));
    if (!Checked(state, input))
        return;
    for (auto _ : state) {
        std::string bytes = BuildByteImage(input.valueLines);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state, input.valueTextSize);
}

void BM_BuildByteImageCounting(benchmark::State& state)
{
    const Input& input = InputOf(state.range(0));
    std::size_t stored = 0;
    const std::function<void()> count = [&stored] { ++stored; };
    for (auto _ : state) {
        std::string bytes = BuildByteImage(input.valueLines, count);
        benchmark::DoNotOptimize(bytes.data());
    }
    benchmark::DoNotOptimize(stored);
    SetBytes(state, input.valueTextSize);
}

// The numbers of values each benchmark runs at: 819,200 and 8,388,608 unless
// --sizes=N,N,... names others (33,554,432 values are 100 MB of "a.txt").
std::vector<std::int64_t> SizesFrom(int& argc, char** argv)
{
    std::vector<std::int64_t> sizes{Small, Large};
    static constexpr std::string_view flag = "--sizes=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!argument.starts_with(flag))
            continue;
        sizes.clear();
        std::string_view list = argument.substr(flag.size());
        while (!list.empty()) {
            const std::size_t comma = std::min(list.find(','), list.size());
            sizes.push_back(std::stoll(std::string(list.substr(0, comma))));
            list.remove_prefix(std::min(comma + 1, list.size()));
        }
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    return sizes;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::int64_t> sizes = SizesFrom(argc, argv);
    const std::vector<std::pair<const char*, void (*)(benchmark::State&)>> benchmarks{
        {"BM_LoadSourceTokens", BM_LoadSourceTokens},
        {"BM_ReadFileBytes", BM_ReadFileBytes},
        {"BM_LoadFileLines", BM_LoadFileLines},
        {"BM_SplitFileLines", BM_SplitFileLines},
        {"BM_TextFormOfFileLines", BM_TextFormOfFileLines},
        {"BM_SplitSourceText", BM_SplitSourceText},
        {"BM_TextFormOfTokens", BM_TextFormOfTokens},
        {"BM_SplitSourceTextAndBuildByteImage", BM_SplitSourceTextAndBuildByteImage},
        {"BM_BuildLiteralRows", BM_BuildLiteralRows},
        {"BM_BuildByteImage", BM_BuildByteImage},
        {"BM_BuildByteImageCounting", BM_BuildByteImageCounting},
    };
    for (const auto& [name, function] : benchmarks) {
        benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(name, function);
        for (const std::int64_t size : sizes)
            registered->Arg(size);
        registered->Unit(benchmark::kMillisecond)->UseRealTime();
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
