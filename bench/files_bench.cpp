// Opening and saving a Tape of a million lines, through the real list box and the real files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tape/files.h"
#include "win/testing.h"

using namespace win;
namespace wt = win::testing;
namespace fs = std::filesystem;

namespace {

constexpr int kLines = 1'000'000;

tape::Tape* notifyTape = nullptr;

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && wParam == tape::kTapeId && notifyTape) {
        notifyTape->OnTapeNotify(hwnd, static_cast<std::int16_t>(HIWORD(lParam)));
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A main window with its Tape, and a folder for the files.
struct Bench {
    // First, so that it is made before the windows and outlasts them.
    wt::Platform platform;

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
        path = dir + "/BIG.TAP";
    }
    ~Bench() {
        notifyTape = nullptr;
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void WriteTapeFile() const {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < kLines; ++i) {
            out << (i == tape::kTitleIndex ? std::string("BIG.TAP") : "      1:00:00 +") << '\n';
        }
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
    for (auto _ : state) {
        wt::AnswerFileDialogs({bench.path});
        tape::OpenTapeCommand(bench.parent, bench.state);
    }
    if (bench.state.TapeCount() != kLines) state.SkipWithError("the Tape did not get every line");
    wt::RunUntilIdle();
}
BENCHMARK(BM_OpenTape)->Unit(benchmark::kMillisecond);

void BM_SaveTape(benchmark::State& state) {
    Bench bench;
    bench.WriteTapeFile();
    wt::AnswerFileDialogs({bench.path});
    tape::OpenTapeCommand(bench.parent, bench.state);
    for (auto _ : state) {
        // The title line names the file, so no dialog is asked.
        tape::SaveTapeCommand(bench.parent, bench.state, false);
    }
    if (fs::file_size(bench.path) != (kLines - 1) * 16u + 8u) {
        state.SkipWithError("the file was not saved whole");
    }
    wt::RunUntilIdle();
}
BENCHMARK(BM_SaveTape)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
