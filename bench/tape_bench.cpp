// Writing a line costs the same on a Tape of a million lines as on one of a thousand, and little
// more than the plainest way of doing the same on the same list box: the text measured, blanks
// put before it up to a column, the line added and scrolled into view. Each size stays that
// size: the Tape is filled again, the timing paused, before its appended lines outgrow it by a
// hundredth.
#include <benchmark/benchmark.h>

#include <algorithm>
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
constexpr const char* kFilledLine = "          1:00:00 +";

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A main window with a list box, filled to `lines` as a loaded file fills it.
struct Bench {
    // First, so that it is made before the windows and outlasts them.
    wt::Platform platform{resources::Table()};

    explicit Bench(std::size_t count) : lines(count) {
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
        for (std::size_t i = 0; i < lines; ++i) filled.append(kFilledLine).push_back('\0');
    }
    ~Bench() { wt::RunUntilIdle(); }

    // Appended lines outnumber a hundredth of the size: fill again, untimed.
    bool Outgrown(std::size_t appended) const {
        return appended >= std::max<std::size_t>(1, lines / 100);
    }
    // Before the timed loop, or within it with the timing paused.
    void FillTape(benchmark::State* timed = nullptr) {
        if (timed) timed->PauseTiming();
        tape.Load(filled.data(), lines);
        wt::RunUntilIdle();
        if (timed) timed->ResumeTiming();
    }
    void FillList(benchmark::State* timed = nullptr) {
        if (timed) timed->PauseTiming();
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        SendMessage(list, LB_INITSTORAGE, static_cast<WPARAM>(lines), 0);
        for (std::size_t i = 0; i < lines; ++i) SendMessage(list, LB_ADDSTRING, 0, kFilledLine);
        wt::RunUntilIdle();
        if (timed) timed->ResumeTiming();
    }

    std::size_t lines;
    std::string filled;
    HWND list{};
    tape::Tape tape;
};

void BM_AppendTapeLine(benchmark::State& state) {
    Bench bench(static_cast<std::size_t>(state.range(0)));
    std::size_t appended = 0;
    bench.FillTape();
    for (auto _ : state) {
        if (bench.Outgrown(appended)) {
            bench.FillTape(&state);
            appended = 0;
        }
        bench.tape.AppendTapeLine(kText, '+');
        ++appended;
    }
}
BENCHMARK(BM_AppendTapeLine)->Arg(1'000)->Arg(1'000'000);

// The floor: the same line, measured and laid out in place, added at the end and scrolled to.
void BM_AppendFloor(benchmark::State& state) {
    Bench bench(static_cast<std::size_t>(state.range(0)));
    constexpr int kColumn = 150;  // pixels, where the text ends
    HDC measure = GetDC(bench.list);
    const int blank = LOWORD(static_cast<LPARAM>(GetTextExtent(measure, " ", 1)));
    ReleaseDC(bench.list, measure);
    const int length = static_cast<int>(std::strlen(kText));
    std::size_t appended = 0;
    bench.FillList();
    for (auto _ : state) {
        if (bench.Outgrown(appended)) {
            bench.FillList(&state);
            appended = 0;
        }
        HDC dc = GetDC(bench.list);
        const int width = LOWORD(static_cast<LPARAM>(GetTextExtent(dc, kText, length)));
        std::string line(static_cast<std::size_t>(std::max(0, (kColumn - width) / blank)), ' ');
        line.append(kText).append(" +");
        const LRESULT index = SendMessage(bench.list, LB_ADDSTRING, 0, line.c_str());
        SendMessage(bench.list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, index - 13)), 0);
        ReleaseDC(bench.list, dc);
        ++appended;
    }
}
BENCHMARK(BM_AppendFloor)->Arg(1'000)->Arg(1'000'000);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    bench::RatioReporter reporter({
        // Flat: a line on a million lines costs what one on a thousand does.
        {"BM_AppendTapeLine/1000000", "BM_AppendTapeLine/1000", 1.2},
        {"BM_AppendTapeLine/1000", "BM_AppendFloor/1000", 1.2},
        {"BM_AppendTapeLine/1000000", "BM_AppendFloor/1000000", 1.2},
    });
    return bench::RunWithRatios(argc, argv, reporter);
}
