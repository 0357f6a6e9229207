// Opening a Tape file under Windows through HourMill's own Tape, list box and file code, measured
// as fill_floor measures its plain fill of the same list box from the same file.
// Usage: open_bench FILE   prints "open_ms", "bytes" (what the loaded Tape keeps) and "lines".
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/windows/measure.h"
#include "resources/resources.h"
#include "tape/files.h"
#include "tape/tape.h"
#include "win/testing.h"

namespace {

tape::Tape* notifyTape = nullptr;

win::LRESULT ParentProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    if (msg == win::WM_COMMAND && wParam == tape::kTapeId && notifyTape) {
        notifyTape->OnTapeNotify(hwnd, static_cast<std::int16_t>(win::HIWORD(lParam)));
        return 0;
    }
    return win::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    namespace wt = win::testing;
    wt::Platform platform{resources::Table()};
    wt::AnswerMessageBoxes(win::IDOK);
    win::WNDCLASS wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "OpenBenchParent";
    win::RegisterClass(&wc);
    const win::HWND parent = win::CreateWindow("OpenBenchParent", "OpenBench", win::WS_OVERLAPPED,
                                               0, 0, 300, 400, win::HWND{}, 0, win::HINSTANCE{1});
    // The main window's Tape.
    const win::HWND list =
        win::CreateWindow("Listbox", "Tape",
                          win::WS_CHILD | win::WS_VISIBLE | win::WS_BORDER | win::WS_VSCROLL |
                              win::LBS_NOTIFY | win::LBS_WANTKEYBOARDINPUT,
                          4, 4, 200, 300, parent, tape::kTapeId, win::HINSTANCE{1});
    win::ShowWindow(parent, win::SW_SHOW);
    tape::Tape state;
    notifyTape = &state;
    state.Attach(list);
    state.NewTape();
    wt::RunUntilIdle();

    const std::string path = argv[1];
    const long long before = bench::PrivateBytes();
    const double start = bench::Now();
    tape::OpenTapeFile(parent, state, path, "BIG.TAP");
    wt::RunUntilIdle();
    const double end = bench::Now();
    const long long after = bench::PrivateBytes();
    std::printf("open_ms %.3f\nbytes %lld\nlines %d\n", end - start, after - before,
                state.TapeCount());
    notifyTape = nullptr;
    win::DestroyWindow(parent);
    return 0;
}
