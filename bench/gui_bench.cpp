// The real main window on the offscreen platform, each figure beside its floor measured in the
// same run:
// - From the Return that accepts a million-line Tape file in the Open dialog to the Tape shown
//   with its last lines, against the open floor (floors.h).
// - Save Tape from the menu on that Tape, against the save floor.
// - From a key to the window repainted, on an empty Tape and on a million-line one, against a
//   bare Qt list repainting on a key.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "app/testing/shell_view.h"
#include "floors.h"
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
constexpr const char* kTitle = "BIG.TAP";

// Counts the paints of every widget, or of one.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QObject* only = nullptr) : only_(only) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Paints() const { return paints_; }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && (!only_ || object == only_)) ++paints_;
        return false;
    }

  private:
    QObject* only_;
    int paints_ = 0;
};

// A folder with a Tape file of a million lines.
struct TapeFile {
    TapeFile() {
        std::string name = fs::temp_directory_path().string() + "/gui-bench-XXXXXX";
        if (!mkdtemp(name.data())) return;
        dir = name;
        path = dir + "/" + kTitle;
        const std::string bytes = bench::TapeFileBytes(kLines, kTitle);
        if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
            if (std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size()) written = true;
            written = std::fclose(out) == 0 && written;
        }
    }
    ~TapeFile() {
        std::error_code ignored;
        if (!dir.empty()) fs::remove_all(dir, ignored);
    }
    std::string dir;
    std::string path;
    bool written = false;
};

// The program started, its main window shown and idle.
struct Program {
    Program() {
        wt::AnswerMessageBoxes(IDOK);
        started = !app::StartUp(HINSTANCE{1}, HINSTANCE{}, SW_SHOWNORMAL).has_value();
        if (started) shell = app::CurrentShell();
        wt::RunUntilIdle(app::DeliverMessage);
    }
    ~Program() {
        if (!started) return;
        SendMessage(shell.mainWindow, WM_CLOSE, 0, 0);
        wt::RunUntilIdle(app::DeliverMessage);
        app::ShutDown();
    }
    // Open Tape from the menu, the file chosen; returns when the Tape is shown.
    void Open(const std::string& path, Clock::time_point* accepted = nullptr) {
        wt::AnswerFileDialogs([&](const wt::FileDialogRecord&) -> std::optional<std::string> {
            // The person's Return in the dialog is the moment the answer is given.
            if (accepted) *accepted = Clock::now();
            return path;
        });
        wt::ChooseMenuItem(shell.mainWindow, ids::kCmdOpenTape);
        wt::RunUntilIdle(app::DeliverMessage);
    }
    bool ShowsLastLines() const {
        return wt::ListboxTopIndex(shell.tape) == kLines - wt::ListboxVisibleLines(shell.tape);
    }

    wt::Platform platform{resources::Table()};
    bool started = false;
    app::ShellView shell;
};

void BM_OpenTapeToShown(benchmark::State& state) {
    const TapeFile file;
    Program program;
    if (!program.started || !file.written) {
        state.SkipWithError("the program did not start or there is no file");
        return;
    }
    for (auto _ : state) {
        Clock::time_point accepted;
        program.Open(file.path, &accepted);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - accepted).count());
    }
    if (!program.ShowsLastLines()) state.SkipWithError("the Tape does not show its last lines");
}
BENCHMARK(BM_OpenTapeToShown)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenFloor(benchmark::State& state) {
    const TapeFile file;
    bench::LineArena lines;
    for (auto _ : state) {
        state.PauseTiming();
        bench::LineArena().bytes.swap(lines.bytes);
        std::vector<std::uint32_t>().swap(lines.starts);
        state.ResumeTiming();
        if (!bench::OpenFloor(file.path, lines)) {
            state.SkipWithError("the floor could not read");
            break;
        }
    }
}
BENCHMARK(BM_OpenFloor)->Unit(benchmark::kMillisecond);

void BM_SaveTapeFromTheMenu(benchmark::State& state) {
    const TapeFile file;
    Program program;
    if (!program.started || !file.written) {
        state.SkipWithError("the program did not start or there is no file");
        return;
    }
    program.Open(file.path);
    const std::size_t dialogs = wt::FileDialogs().size();
    for (auto _ : state) {
        // The title line names the file, so no dialog is asked.
        wt::ChooseMenuItem(program.shell.mainWindow, ids::kCmdSaveTape);
        wt::RunUntilIdle(app::DeliverMessage);
    }
    if (fs::file_size(file.path) != bench::TapeFileBytes(kLines, kTitle).size() ||
        wt::FileDialogs().size() != dialogs || !wt::MessageBoxes().empty()) {
        state.SkipWithError("the Tape was not saved whole, or Save asked");
    }
}
BENCHMARK(BM_SaveTapeFromTheMenu)->Unit(benchmark::kMillisecond);

void BM_SaveFloor(benchmark::State& state) {
    const TapeFile file;
    const std::string bytes = bench::TapeFileBytes(kLines, kTitle);
    for (auto _ : state) {
        if (!bench::SaveFloor(file.dir, file.path, bytes)) {
            state.SkipWithError("the floor could not write");
            break;
        }
    }
}
BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond);

// A digit and then Backspace, in turn: the Display changes with every key, and the key on the
// Keypad flashes.
void BM_KeyToRepainted(benchmark::State& state) {
    const TapeFile file;
    Program program;
    if (!program.started || !file.written) {
        state.SkipWithError("the program did not start or there is no file");
        return;
    }
    if (state.range(0) > 0) program.Open(file.path);
    const PaintCounter paints;
    bool digit = true;
    int unpainted = 0;
    for (auto _ : state) {
        // The flash of the key before goes, as the program's timer takes it away, untimed:
        // every key flashes its own.
        state.PauseTiming();
        SendMessage(program.shell.mainWindow, WM_TIMER, 0, 0);
        wt::RunUntilIdle(app::DeliverMessage);
        state.ResumeTiming();
        const int before = paints.Paints();
        wt::TypeText(std::exchange(digit, !digit) ? "5" : "\b");
        wt::RunUntilIdle(app::DeliverMessage);
        if (paints.Paints() == before) ++unpainted;
    }
    if (unpainted > 0) state.SkipWithError("a key left the window unpainted");
}
BENCHMARK(BM_KeyToRepainted)->Arg(0)->Arg(kLines)->Unit(benchmark::kMicrosecond);

// A bare Qt list of 14 lines, Down and Up in turn, each until the list is painted again.
void BM_BareListKeyFloor(benchmark::State& state) {
    QListWidget list;
    for (int i = 0; i < 14; ++i) list.addItem(QStringLiteral("       1:00:00 +"));
    list.setCurrentRow(0);
    list.resize(200, 300);
    list.show();
    list.setFocus();
    QCoreApplication::processEvents();
    const PaintCounter paints(list.viewport());
    bool down = true;
    int unpainted = 0;
    for (auto _ : state) {
        const int before = paints.Paints();
        const int key = std::exchange(down, !down) ? Qt::Key_Down : Qt::Key_Up;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&list, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&list, &release);
        for (int turns = 0; paints.Paints() == before && turns < 1000; ++turns)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (paints.Paints() == before) ++unpainted;
    }
    if (unpainted > 0) state.SkipWithError("a key left the list unpainted");
}
BENCHMARK(BM_BareListKeyFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt's application, started as for the program, before any floor makes a widget.
    { const wt::Platform platform{resources::Table()}; }
    bench::RatioReporter reporter({
        {"BM_OpenTapeToShown/manual_time", "BM_OpenFloor", 1.5},
        {"BM_SaveTapeFromTheMenu", "BM_SaveFloor", 1.2},
        {"BM_KeyToRepainted/0", "BM_BareListKeyFloor", 1.2},
        {"BM_KeyToRepainted/1000000", "BM_BareListKeyFloor", 1.2},
    });
    return bench::RunWithRatios(argc, argv, reporter);
}
