// What a line of a loaded Tape costs in memory, at a thousand and at a million lines, against
// the same lines in the open floor's arena (floors.h), and how far above that a load goes on
// its way. Every block is counted by the allocator below, which would slow what
// hourmill_files_bench times: hence a binary of its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "floors.h"
#include "ratios.h"
#include "tape_files.h"

// ---- Counting allocator --------------------------------------------------------------------

// Every block carries the size asked for just before it, so that what is counted is what the
// program asked for, whatever the allocator rounds it up to.
namespace {

std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Counted(void* block, std::size_t header, std::size_t size) {
    if (!block) return nullptr;
    char* p = static_cast<char*>(block) + header;
    std::memcpy(p - sizeof size, &size, sizeof size);
    const auto now =
        liveBytes.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
    auto peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void* TryAllocate(std::size_t size, std::size_t align = kHeader) {
    const std::size_t header = std::max(align, kHeader);
    void* block = nullptr;
    if (posix_memalign(&block, header, header + size) != 0) return nullptr;
    return Counted(block, header, size);
}

void* Allocate(std::size_t size, std::size_t align = kHeader) {
    void* p = TryAllocate(size, align);
    if (!p) throw std::bad_alloc();
    return p;
}

void Release(void* p, std::size_t align = kHeader) {
    if (!p) return;
    std::size_t size;
    std::memcpy(&size, static_cast<char*>(p) - sizeof size, sizeof size);
    liveBytes.fetch_sub(static_cast<std::int64_t>(size));
    std::free(static_cast<char*>(p) - std::max(align, kHeader));
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return TryAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return TryAllocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t align) noexcept {
    Release(p, static_cast<std::size_t>(align));
}
void operator delete[](void* p, std::align_val_t align) noexcept {
    Release(p, static_cast<std::size_t>(align));
}
void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
    Release(p, static_cast<std::size_t>(align));
}
void operator delete[](void* p, std::size_t, std::align_val_t align) noexcept {
    Release(p, static_cast<std::size_t>(align));
}

namespace {

constexpr int kSmall = 1'000;
constexpr int kLarge = 1'000'000;

void BM_TapeMemory(benchmark::State& state) {
    bench::TapeFiles files(static_cast<std::size_t>(state.range(0)));
    if (!files.WriteTapeFile()) {
        state.SkipWithError("no file");
        return;
    }
    // Once first, so that what the first load sets up for good is not a line's.
    files.Open();
    std::int64_t steady = 0;
    std::int64_t peak = 0;
    for (auto _ : state) {
        files.state.NewTape();
        win::testing::RunUntilIdle();
        const std::int64_t before = liveBytes.load();
        peakBytes.store(before);
        files.Open();
        steady = liveBytes.load() - before;
        peak = peakBytes.load() - before;
    }
    if (files.state.TapeCount() != state.range(0))
        state.SkipWithError("the Tape did not get every line");
    const auto lines = static_cast<double>(state.range(0));
    state.counters["bytes_per_line"] = static_cast<double>(steady) / lines;
    state.counters["peak_over_steady_per_file_byte"] =
        static_cast<double>(peak - steady) / static_cast<double>(bench::TapeFileSize(files.lines));
    win::testing::RunUntilIdle();
}
BENCHMARK(BM_TapeMemory)->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same lines in the floor's arena.
void BM_ArenaMemory(benchmark::State& state) {
    bench::TapeFiles files(static_cast<std::size_t>(state.range(0)));
    if (!files.WriteTapeFile()) {
        state.SkipWithError("no file");
        return;
    }
    std::int64_t steady = 0;
    for (auto _ : state) {
        bench::LineArena lines;
        const std::int64_t before = liveBytes.load();
        if (!bench::OpenFloor(files.path, lines)) {
            state.SkipWithError("the floor could not read");
            break;
        }
        steady = liveBytes.load() - before;
    }
    state.counters["bytes_per_line"] =
        static_cast<double>(steady) / static_cast<double>(state.range(0));
}
BENCHMARK(BM_ArenaMemory)->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    constexpr double kGrowth = 1;  // per line: the counters are already per line
    bench::RatioReporter reporter(
        {}, {
                {"BM_TapeMemory/1000000/iterations:1", "bytes_per_line", 28.0},
                {"BM_TapeMemory/1000000/iterations:1", "bytes_per_line", 1.2,
                 "BM_ArenaMemory/1000000/iterations:1"},
                // On its way a load holds the file's bytes read whole, and little more.
                {"BM_TapeMemory/1000000/iterations:1", "peak_over_steady_per_file_byte", 1.01},
                // A line of a long Tape costs no more than one of a short Tape.
                {"BM_TapeMemory/1000000/iterations:1", "bytes_per_line", 1.2,
                 "BM_TapeMemory/1000/iterations:1", "", kGrowth},
            });
    // Counts do not vary from round to round.
    return bench::RunWithRatios(argc, argv, reporter, 1);
}
