// Opening the time-zone dialog from the menu on a zone list of 10,000 lines, against the floor
// of opening it on an empty one: what the lines cost beyond making and showing the dialog.
// The goals: 100 ms for the 10,000 lines, and at most twice the floor, which says
// that the lists are filled at a cost per entry rather than re-laid out at each one. Runs on
// the offscreen platform.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

namespace {

void BM_OpenTimeZoneDialog(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("hourmill-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path zones = dir / "ZONES.TZT";
    {
        std::ofstream out(zones, std::ios::binary);
        const char* const names[] = {"India +5.5", "Pacific Time -8", "Chatham Islands +12.75",
                                     "United Kingdom 0", "Newfoundland -3.5"};
        for (int i = 0; i < state.range(0); ++i) out << "Zone " << i << ' ' << names[i % 5] << '\n';
    }
    {
        // The platform's own settings folder, which goes with it.
        wt::Platform platform{resources::Table()};
        wt::AnswerMessageBoxes(IDOK);
        WritePrivateProfileString(app::kProgramName, "TZFilePath", zones.c_str(),
                                  app::kSettingsFile);
        WritePrivateProfileString(app::kProgramName, "TZFile", "ZONES.TZT", app::kSettingsFile);
        if (app::StartUp(HINSTANCE{1}, HINSTANCE{}, SW_SHOWNORMAL).has_value()) {
            state.SkipWithError("the program did not start");
        } else {
            const HWND main = app::CurrentShell().mainWindow;
            wt::RunUntilIdle(app::DeliverMessage);
            int entries = -1;
            const auto start = std::chrono::steady_clock::now();
            for (auto _ : state) {
                // Shown, filled and idle: the dialog as a person first sees it.
                wt::WhenDialogShown([&](HWND dialog) {
                    entries =
                        static_cast<int>(SendMessage(GetDlgItem(dialog, 201), CB_GETCOUNT, 0, 0));
                    EndDialog(dialog, 1);
                });
                PostMessage(main, WM_COMMAND, ids::kCmdTimeZones, 0);
                wt::RunUntilIdle(app::DeliverMessage);
            }
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            state.counters["ms"] = took.count() / static_cast<double>(state.iterations());
            if (entries != state.range(0)) state.SkipWithError("the lists were not filled");
            SendMessage(main, WM_CLOSE, 0, 0);
            wt::RunUntilIdle(app::DeliverMessage);
            app::ShutDown();
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_OpenTimeZoneDialog)->Arg(0)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    bench::RatioReporter reporter({{"BM_OpenTimeZoneDialog/10000", "BM_OpenTimeZoneDialog/0", 2.0}},
                                  {{"BM_OpenTimeZoneDialog/10000", "ms", 100.0}});
    return bench::RunWithRatios(argc, argv, reporter);
}
