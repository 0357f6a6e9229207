// Print Tape to a PDF file, through the real list box, printer context and spool.
//
// Goals, each stated against a floor measured in the same run:
// - BM_PrintTape/10000: a Tape of 10,000 lines (164 pages) costs at most three times what the
//   same lines cost drawn straight into a Qt PDF writer (BM_PrintFloor); the floor is well
//   under a second, so the job stays under 2 seconds.
// - BM_PrintPeakMemory: the memory a job adds at its peak does not grow with its pages: at
//   100,000 lines it is at most one and a half times that at 10,000 (peak_ratio <= 1.5).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ratios.h"
#include "resources/resources.h"
#include "tape/print.h"
#include "win/testing.h"

using namespace win;
namespace wt = win::testing;
namespace fs = std::filesystem;

namespace {

LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

std::string StepText(int i) {
    return std::to_string(i % 24) + ":" + std::to_string(10 + i % 50) + ":00 +";
}

// The texts the Tape of `lines` lines holds, side by side, each terminated.
std::string TapeTexts(int lines) {
    std::string texts;
    for (int i = 0; i < lines; ++i) {
        texts += i < tape::kTitleIndex    ? std::string(" ")
                 : i == tape::kTitleIndex ? std::string("BENCH.TAP")
                                          : std::string(30, ' ') + StepText(i);
        texts += '\0';
    }
    return texts;
}

// A main window with a Tape of `lines` lines, a printer and a folder for the PDF.
struct Bench {
    // First, so that it is made before the windows and outlasts them.
    wt::Platform platform{resources::Table()};

    explicit Bench(int lines) {
        wt::AnswerMessageBoxes(IDOK);
        WNDCLASS wc;
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "PrintBenchParent";
        RegisterClass(&wc);
        parent = CreateWindow("PrintBenchParent", "Bench", WS_OVERLAPPED, 0, 0, 300, 300, HWND{}, 0,
                              HINSTANCE{1});
        list = CreateWindow("Listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 4, 4, 192, 224,
                            parent, tape::kTapeId, HINSTANCE{1});
        ShowWindow(parent, SW_SHOW);
        state.Attach(list);
        const std::string texts = TapeTexts(lines);
        state.Load(texts.data(), static_cast<std::size_t>(lines));
        printer.Prepare(parent);
        std::string name = fs::temp_directory_path().string() + "/print-bench-XXXXXX";
        if (mkdtemp(name.data())) dir = name;
        pdf = dir + "/tape.pdf";
    }
    ~Bench() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    void Print() {
        wt::AnswerPrintDialogs({wt::PrintAnswer{wt::PrintAnswer::Choice::PdfFile, pdf}});
        printer.PrintTapeCommand(parent, HINSTANCE{1}, state);
    }
    bool Printed(int lines) const {
        const auto& jobs = wt::PrintJobs();
        return !jobs.empty() && jobs.back().outcome == wt::PrintJobRecord::Outcome::Printed &&
               jobs.back().linesDrawn == lines && fs::exists(pdf);
    }

    HWND parent{};
    HWND list{};
    tape::Tape state;
    tape::TapePrinter printer;
    std::string dir;
    std::string pdf;
};

void BM_PrintTape(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Bench bench(lines);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench.Print();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    if (!bench.Printed(lines)) state.SkipWithError("the Tape was not printed whole");
    wt::RunUntilIdle();
}
BENCHMARK(BM_PrintTape)->Arg(10'000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the same lines drawn straight into a Qt PDF writer with a high-resolution
// printer's page, in a fixed-pitch font of the printer's size, a page's worth of lines to a
// page, with none of the program's code.
void BM_PrintFloor(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string texts = TapeTexts(lines);
    std::string name = fs::temp_directory_path().string() + "/print-floor-XXXXXX";
    if (!mkdtemp(name.data())) {
        state.SkipWithError("no folder");
        return;
    }
    // A high-resolution printer's page and resolution, as the program's printer has them.
    const QPrinter printer(QPrinter::HighResolution);
    const QString path = QString::fromStdString(name + "/floor.pdf");
    int drawn = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QPdfWriter writer(path);
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(10);
        QPainter painter(&writer);
        painter.setFont(font);
        const QFontMetrics metrics = painter.fontMetrics();
        const int height = metrics.height() + std::max(0, metrics.leading());
        const int perPage = std::max(1, writer.height() / height);
        drawn = 0;
        for (const char* text = texts.data(); drawn < lines; text += std::strlen(text) + 1) {
            const int row = drawn % perPage;
            if (drawn > 0 && row == 0) writer.newPage();
            painter.drawText(QPoint(0, row * height + metrics.ascent()), QString::fromLatin1(text));
            ++drawn;
        }
        painter.end();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    if (drawn != lines) state.SkipWithError("the floor did not draw every line");
    std::error_code ignored;
    fs::remove_all(name, ignored);
}
BENCHMARK(BM_PrintFloor)
    ->Arg(10'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Kilobytes of VmRSS or VmHWM (the peak) of this process.
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    std::string unit;
    while (status >> key) {
        if (key == std::string(field) + ":") {
            status >> value;
            return value;
        }
        std::getline(status, unit);
    }
    return 0;
}

// What a job adds to the memory at its peak, in kilobytes: the peak is reset once the Tape
// is in place, so the Tape's own lines are not counted, and memory freed before is handed
// back first, so the job cannot hide in it.
long JobPeakKb(int lines) {
    Bench bench(lines);
    wt::RunUntilIdle();
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS");
    bench.Print();
    const long peak = StatusKb("VmHWM");
    return bench.Printed(lines) ? std::max(1L, peak - before) : -1;
}

void BM_PrintPeakMemory(benchmark::State& state) {
    long small = 0;
    long large = 0;
    for (auto _ : state) {
        // What the first job of a run loads once (fonts, the PDF writer) is no job's own.
        JobPeakKb(1'000);
        small = JobPeakKb(10'000);
        large = JobPeakKb(100'000);
    }
    if (small <= 0 || large <= 0) state.SkipWithError("a Tape was not printed whole");
    state.counters["peak_10k_MB"] = static_cast<double>(small) / 1024;
    state.counters["peak_100k_MB"] = static_cast<double>(large) / 1024;
    state.counters["peak_ratio"] = static_cast<double>(large) / static_cast<double>(small);
}
BENCHMARK(BM_PrintPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    bench::RatioReporter reporter({{"BM_PrintTape/10000/iterations:3/manual_time",
                                    "BM_PrintFloor/10000/iterations:3/manual_time", 3.0}},
                                  {{"BM_PrintPeakMemory/iterations:1", "peak_ratio", 1.5}});
    return bench::RunWithRatios(argc, argv, reporter, 3);
}
