// Writing a line costs the same on a Tape of a thousand lines as on one of a million.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "tape/tape.h"
#include "win/testing.h"

using namespace win;
namespace wt = win::testing;

namespace {

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void BM_AppendTapeLine(benchmark::State& state) {
    const wt::Platform platform;
    wt::SetListboxCapacity(4'000'000);
    WNDCLASS wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "BenchParent";
    RegisterClass(&wc);
    HWND parent = CreateWindow("BenchParent", "Bench", WS_OVERLAPPED, 0, 0, 300, 300, HWND{}, 0,
                               HINSTANCE{1});
    HWND list = CreateWindow("Listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 4, 4,
                             192, 224, parent, tape::kTapeId, HINSTANCE{1});
    ShowWindow(parent, SW_SHOW);
    tape::Tape tape;
    tape.Attach(list);
    // The Tape filled to the size under test, as a loaded file fills it.
    const auto lines = static_cast<std::size_t>(state.range(0));
    std::string filled;
    for (std::size_t i = 0; i < lines; ++i) filled.append("          1:00:00 +").push_back('\0');
    tape.Load(filled.data(), lines);
    wt::RunUntilIdle();
    for (auto _ : state) tape.AppendTapeLine("1:30:15.50", '+');
    wt::RunUntilIdle();
}
BENCHMARK(BM_AppendTapeLine)->Arg(1'000)->Arg(1'000'000);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
