// Opening and saving a Tape of a thousand and of a million lines of 16 characters, through the
// real list box and the real files, each beside the floor of the same work done the plainest
// fast way (floors.h): reading and splitting the file into one arena with a start per line, as
// the list box keeps its lines, and writing the same bytes with a rename and the syncs of file
// and folder. What a line costs in memory is counted apart, in hourmill_files_memory_bench,
// so that no counting allocator slows what is timed here.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "floors.h"
#include "ratios.h"
#include "tape_files.h"

namespace {

constexpr int kSmall = 1'000;
constexpr int kLarge = 1'000'000;

void BM_OpenTape(benchmark::State& state) {
    bench::TapeFiles files(static_cast<std::size_t>(state.range(0)));
    if (!files.WriteTapeFile()) {
        state.SkipWithError("no file");
        return;
    }
    for (auto _ : state) files.Open();
    if (files.state.TapeCount() != state.range(0))
        state.SkipWithError("the Tape did not get every line");
    win::testing::RunUntilIdle();
}
BENCHMARK(BM_OpenTape)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

void BM_OpenFloor(benchmark::State& state) {
    bench::TapeFiles files(static_cast<std::size_t>(state.range(0)));
    if (!files.WriteTapeFile()) {
        state.SkipWithError("no file");
        return;
    }
    bench::LineArena lines;
    for (auto _ : state) {
        // As the program's Tape starts empty, so does the arena: its memory is taken anew.
        state.PauseTiming();
        bench::LineArena().bytes.swap(lines.bytes);
        std::vector<std::uint32_t>().swap(lines.starts);
        state.ResumeTiming();
        if (!bench::OpenFloor(files.path, lines)) {
            state.SkipWithError("the floor could not read");
            break;
        }
        benchmark::DoNotOptimize(lines.bytes.data());
    }
    if (lines.starts.size() != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("the floor did not get every line");
}
BENCHMARK(BM_OpenFloor)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

void BM_SaveTape(benchmark::State& state) {
    bench::TapeFiles files(static_cast<std::size_t>(state.range(0)));
    if (!files.WriteTapeFile()) {
        state.SkipWithError("no file");
        return;
    }
    files.Open();
    for (auto _ : state) {
        // The title line names the file, so no dialog is asked.
        tape::SaveTapeCommand(files.parent, files.state, false);
    }
    if (std::filesystem::file_size(files.path) != bench::TapeFileSize(files.lines))
        state.SkipWithError("the file was not saved whole");
    win::testing::RunUntilIdle();
}
BENCHMARK(BM_SaveTape)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

void BM_SaveFloor(benchmark::State& state) {
    bench::TapeFiles files(static_cast<std::size_t>(state.range(0)));
    const std::string bytes = bench::TapeFileBytes(files.lines, bench::kTapeTitle);
    for (auto _ : state) {
        if (!bench::SaveFloor(files.dir, files.path, bytes)) {
            state.SkipWithError("the floor could not write");
            break;
        }
    }
}
BENCHMARK(BM_SaveFloor)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    constexpr double kGrowth = double{kLarge} / kSmall;
    bench::RatioReporter reporter({
        {"BM_OpenTape/1000000", "BM_OpenFloor/1000000", 1.5},
        {"BM_SaveTape/1000000", "BM_SaveFloor/1000000", 1.2},
        // Per line, a million lines cost no more than a thousand: no step is quadratic.
        {"BM_OpenTape/1000000", "BM_OpenTape/1000", 1.5, kGrowth},
        {"BM_SaveTape/1000000", "BM_SaveTape/1000", 1.5, kGrowth},
    });
    return bench::RunWithRatios(argc, argv, reporter);
}
