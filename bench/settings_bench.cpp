// A key read from a settings file of nearly 1 MB, the most the program reads, against the
// floor of reading that file's bytes once. A file that has not changed is parsed once, not
// again for each key, so a key costs well under one reading of the file: the ratio printed at
// the end of the run stays below 1 (a settings file parsed afresh for each key costs several).
// The run ends in failure when it does not.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ratios.h"
#include "win/regular_file.h"
#include "win/win.h"

namespace {

namespace fs = std::filesystem;

// A settings folder of its own, with hourMill.ini of almost 1 MB: many other sections first,
// then the program's, so that the key is found only at the end.
class SettingsFile {
  public:
    SettingsFile() {
        std::string pattern = (fs::temp_directory_path() / "hourmill-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root_ = pattern;
        ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        fs::create_directories(root_ / "hourmill");
        std::string text;
        for (int i = 0; text.size() < 1'000'000; ++i) {
            text += "[Other" + std::to_string(i) + "]\nWindowXPos=" + std::to_string(i) + "\n";
        }
        text += "[hourMill]\nShowTape=0\n";
        std::ofstream(Path(), std::ios::binary) << text;
        // A stamp only just made could still hide a change and is not trusted yet: wait until
        // it is as old as the reader asks.
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    }
    ~SettingsFile() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string Path() const { return (root_ / "hourmill" / "hourMill.ini").string(); }

  private:
    fs::path root_;
};

SettingsFile& File() {
    static SettingsFile file;
    return file;
}

void BM_KeyFromALargeSettingsFile(benchmark::State& state) {
    File();
    // The first key reads the file; every later one is what is timed.
    win::GetPrivateProfileInt("hourMill", "ShowTape", 1, "hourMill.ini");
    for (auto _ : state) {
        const win::UINT value =
            win::GetPrivateProfileInt("hourMill", "ShowTape", 1, "hourMill.ini");
        if (value != 0) state.SkipWithError("the key was not read");
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_KeyFromALargeSettingsFile);

// The file's bytes read once: what reading the file again for each key would cost at least.
void BM_ReadTheFileFloor(benchmark::State& state) {
    const std::string path = File().Path();
    std::string bytes;
    for (auto _ : state) {
        if (win::ReadRegularFile(path, std::size_t{1} << 20, bytes) != win::ReadStatus::Ok) {
            state.SkipWithError("the file was not read");
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadTheFileFloor);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter({{"BM_KeyFromALargeSettingsFile", "BM_ReadTheFileFloor", 1.0}});
    return bench::RunWithRatios(argc, argv, reporter);
}
