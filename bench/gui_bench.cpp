// From the Return that accepts a million-line Tape file in the Open dialog to the Tape shown
// with its last lines, through the real main window and its menu.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "app/testing/shell_view.h"
#include "ids/commands.h"
#include "ratios.h"
#include "resources/resources.h"
#include "win/testing.h"

using namespace win;
namespace wt = win::testing;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLines = 1'000'000;

void BM_OpenTapeToShown(benchmark::State& state) {
    const wt::Platform platform{resources::Table()};
    wt::AnswerMessageBoxes(IDOK);
    if (app::StartUp(HINSTANCE{1}, HINSTANCE{}, SW_SHOWNORMAL).has_value()) {
        state.SkipWithError("the program did not start");
        return;
    }
    const app::ShellView shell = app::CurrentShell();
    wt::RunUntilIdle(app::DeliverMessage);

    std::string dir = fs::temp_directory_path().string() + "/gui-bench-XXXXXX";
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no folder");
        return;
    }
    const std::string path = dir + "/BIG.TAP";
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        for (int i = 0; i < kLines; ++i)
            std::fputs(i == 14 ? "BIG.TAP\n" : "       1:00:00 +\n", out);
        std::fclose(out);
    }

    double seconds = 0;
    for (auto _ : state) {
        Clock::time_point accepted;
        // The person's Return in the dialog is the moment the answer is given.
        wt::AnswerFileDialogs([&](const wt::FileDialogRecord&) -> std::optional<std::string> {
            accepted = Clock::now();
            return path;
        });
        wt::ChooseMenuItem(shell.mainWindow, ids::kCmdOpenTape);
        wt::RunUntilIdle(app::DeliverMessage);
        const double taken = std::chrono::duration<double>(Clock::now() - accepted).count();
        state.SetIterationTime(taken);
        seconds += taken;
    }
    state.counters["ms"] = 1000 * seconds / static_cast<double>(state.iterations());
    if (wt::ListboxTopIndex(shell.tape) != kLines - wt::ListboxVisibleLines(shell.tape)) {
        state.SkipWithError("the Tape does not show its last lines");
    }

    SendMessage(shell.mainWindow, WM_CLOSE, 0, 0);
    wt::RunUntilIdle(app::DeliverMessage);
    app::ShutDown();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK(BM_OpenTapeToShown)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // 40 ms: a wait that a person does not notice as one.
    bench::RatioReporter reporter({}, {{"BM_OpenTapeToShown/manual_time", "ms", 40.0}});
    return bench::RunWithRatios(argc, argv, reporter);
}
