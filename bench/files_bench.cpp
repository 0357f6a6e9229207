// Opening and saving a Tape of a million lines of 16 characters, through the real list box and
// the real files, each beside the floor of the same work done the plainest way: reading and
// splitting the file into a vector of strings, and writing the same bytes with a rename and
// the syncs of file and folder. What a loaded line costs in memory is counted by the
// allocator below.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ratios.h"
#include "resources/resources.h"
#include "tape/files.h"
#include "win/testing.h"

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

// ---- The Tape under test -------------------------------------------------------------------

using namespace win;
namespace wt = win::testing;
namespace fs = std::filesystem;

namespace {

constexpr int kLines = 1'000'000;
constexpr const char* kLine = "       1:00:00 +";  // 16 characters: past the short-string room
constexpr std::size_t kLineLength = 16;
constexpr const char* kTitle = "BIG.TAP";
constexpr std::size_t kFileBytes = (kLines - 1) * (kLineLength + 1) + std::strlen(kTitle) + 1;

tape::Tape* notifyTape = nullptr;

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && wParam == tape::kTapeId && notifyTape) {
        notifyTape->OnTapeNotify(hwnd, static_cast<std::int16_t>(HIWORD(lParam)));
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

std::string TapeFileBytes() {
    std::string bytes;
    bytes.reserve(kFileBytes);
    for (int i = 0; i < kLines; ++i) bytes.append(i == tape::kTitleIndex ? kTitle : kLine) += '\n';
    return bytes;
}

// A main window with its Tape, and a folder for the files.
struct Bench {
    // First, so that it is made before the windows and outlasts them.
    wt::Platform platform{resources::Table()};

    Bench() {
        wt::AnswerMessageBoxes(IDOK);
        WNDCLASS wc;
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "FilesBenchParent";
        RegisterClass(&wc);
        parent = CreateWindow("FilesBenchParent", "Bench", WS_OVERLAPPED, 0, 0, 300, 300, HWND{}, 0,
                              HINSTANCE{1});
        list = CreateWindow("Listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 4, 4,
                            192, 224, parent, tape::kTapeId, HINSTANCE{1});
        ShowWindow(parent, SW_SHOW);
        notifyTape = &state;
        state.Attach(list);
        state.NewTape();
        std::string name = fs::temp_directory_path().string() + "/files-bench-XXXXXX";
        if (mkdtemp(name.data())) dir = name;
        path = dir + "/" + kTitle;
    }
    ~Bench() {
        notifyTape = nullptr;
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void WriteTapeFile() const {
        const std::string bytes = TapeFileBytes();
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return;
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    void Open() {
        wt::AnswerFileDialogs({path});
        tape::OpenTapeCommand(parent, state);
    }

    HWND parent{};
    HWND list{};
    tape::Tape state;
    std::string dir;
    std::string path;
};

void BM_OpenTape(benchmark::State& state) {
    Bench bench;
    bench.WriteTapeFile();
    for (auto _ : state) bench.Open();
    if (bench.state.TapeCount() != kLines) state.SkipWithError("the Tape did not get every line");
    wt::RunUntilIdle();

    // Memory, once, from a new Tape: what the loaded lines keep, and how far above that the
    // load went on its way.
    bench.state.NewTape();
    wt::RunUntilIdle();
    const std::int64_t before = liveBytes.load();
    peakBytes.store(before);
    bench.Open();
    const std::int64_t steady = liveBytes.load() - before;
    const std::int64_t peak = peakBytes.load() - before;
    state.counters["bytes_per_line"] = static_cast<double>(steady) / kLines;
    state.counters["peak_over_steady_per_file_byte"] =
        static_cast<double>(peak - steady) / static_cast<double>(kFileBytes);
    wt::RunUntilIdle();
}
BENCHMARK(BM_OpenTape)->Unit(benchmark::kMillisecond);

// fread of the whole file, its lines split at line feeds and kept in a vector of strings.
void BM_OpenFloor(benchmark::State& state) {
    Bench bench;
    bench.WriteTapeFile();
    std::vector<std::string> lines;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string>().swap(lines);
        state.ResumeTiming();
        std::FILE* in = std::fopen(bench.path.c_str(), "rb");
        if (!in) {
            state.SkipWithError("no file");
            break;
        }
        std::fseek(in, 0, SEEK_END);
        const auto size = static_cast<std::size_t>(std::ftell(in));
        std::fseek(in, 0, SEEK_SET);
        const auto bytes = std::make_unique_for_overwrite<char[]>(size);
        const std::size_t got = std::fread(bytes.get(), 1, size, in);
        std::fclose(in);
        for (const char *at = bytes.get(), *end = bytes.get() + got; at < end;) {
            const auto* feed = static_cast<const char*>(std::memchr(at, '\n', end - at));
            if (!feed) break;
            lines.emplace_back(at, feed);
            at = feed + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    if (lines.size() != kLines) state.SkipWithError("the floor did not get every line");
}
BENCHMARK(BM_OpenFloor)->Unit(benchmark::kMillisecond);

void BM_SaveTape(benchmark::State& state) {
    Bench bench;
    bench.WriteTapeFile();
    bench.Open();
    for (auto _ : state) {
        // The title line names the file, so no dialog is asked.
        tape::SaveTapeCommand(bench.parent, bench.state, false);
    }
    if (fs::file_size(bench.path) != kFileBytes)
        state.SkipWithError("the file was not saved whole");
    wt::RunUntilIdle();
}
BENCHMARK(BM_SaveTape)->Unit(benchmark::kMillisecond);

// The same bytes written to a new file beside the old one in one write, synced, renamed over
// the old one, and the folder synced.
void BM_SaveFloor(benchmark::State& state) {
    Bench bench;
    bench.WriteTapeFile();
    const std::string bytes = TapeFileBytes();
    const std::string temp = bench.dir + "/floor.tmp";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written =
            fd >= 0 &&
            ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!written || std::rename(temp.c_str(), bench.path.c_str()) != 0) {
            state.SkipWithError("the floor could not write");
            break;
        }
        const int folder = ::open(bench.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(folder);
        ::close(folder);
    }
}
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    bench::RatioReporter reporter(
        {{"BM_OpenTape", "BM_OpenFloor", 3.0}, {"BM_SaveTape", "BM_SaveFloor", 1.5}},
        {{"BM_OpenTape", "bytes_per_line", 28.0},
         {"BM_OpenTape", "peak_over_steady_per_file_byte", 1.0}});
    return bench::RunWithRatios(argc, argv, reporter);
}
