// Writing a line costs the same on a Tape of a million lines as on one of a thousand, and no
// more than writing it the long way: the text and the blank both measured for every line.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ratios.h"
#include "resources/resources.h"
#include "tape/tape.h"
#include "win/testing.h"

using namespace win;
namespace wt = win::testing;

namespace {

constexpr const char* kText = "1:30:15.50";

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A main window whose Tape is filled to `lines`, as a loaded file fills it.
struct Bench {
    // First, so that it is made before the windows and outlasts them.
    wt::Platform platform{resources::Table()};

    explicit Bench(std::size_t lines) {
        wt::SetListboxCapacity(8'000'000);
        WNDCLASS wc;
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "BenchParent";
        RegisterClass(&wc);
        HWND parent = CreateWindow("BenchParent", "Bench", WS_OVERLAPPED, 0, 0, 300, 300, HWND{}, 0,
                                   HINSTANCE{1});
        list = CreateWindow("Listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 4, 4,
                            192, 224, parent, tape::kTapeId, HINSTANCE{1});
        ShowWindow(parent, SW_SHOW);
        tape.Attach(list);
        std::string filled;
        for (std::size_t i = 0; i < lines; ++i)
            filled.append("          1:00:00 +").push_back('\0');
        tape.Load(filled.data(), lines);
        wt::RunUntilIdle();
    }
    ~Bench() { wt::RunUntilIdle(); }

    HWND list{};
    tape::Tape tape;
};

void BM_AppendTapeLine(benchmark::State& state) {
    Bench bench(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) bench.tape.AppendTapeLine(kText, '+');
}
BENCHMARK(BM_AppendTapeLine)->Arg(1'000)->Arg(1'000'000);

int Extent(HDC dc, const char* text) {
    return LOWORD(
        static_cast<LPARAM>(GetTextExtent(dc, text, static_cast<int>(std::strlen(text)))));
}

// The same line written with the list box messages the Tape sends, the blank measured again
// for every line.
void BM_AppendMeasuringEachBlank(benchmark::State& state) {
    Bench bench(static_cast<std::size_t>(state.range(0)));
    auto index = static_cast<WPARAM>(bench.tape.TapeCount());
    for (auto _ : state) {
        HDC dc = GetDC(bench.list);
        const std::string line =
            tape::LayoutTapeLine(kText, '+', Extent(dc, kText), Extent(dc, " "));
        SendMessage(bench.list, LB_DELETESTRING, index, 0);
        SendMessage(bench.list, LB_INSERTSTRING, index, line.c_str());
        SendMessage(bench.list, LB_SETTOPINDEX, index - (tape::kVisibleLines - 1), 0);
        ReleaseDC(bench.list, dc);
        ++index;
    }
}
BENCHMARK(BM_AppendMeasuringEachBlank)->Arg(1'000)->Arg(1'000'000);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Flat: a million lines cost what a thousand do (with room for the noise of a busy machine).
    bench::RatioReporter reporter({
        {"BM_AppendTapeLine/1000000", "BM_AppendTapeLine/1000", 1.25},
        {"BM_AppendTapeLine/1000", "BM_AppendMeasuringEachBlank/1000", 1.0},
        {"BM_AppendTapeLine/1000000", "BM_AppendMeasuringEachBlank/1000000", 1.0},
    });
    return bench::RunWithRatios(argc, argv, reporter);
}
