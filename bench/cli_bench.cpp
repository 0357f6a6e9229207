// hourmill --sum on a file of a million times, against the floor of reading the same file and
// parsing each line as a time: the work of typing each line into the engine must stay within
// twice that.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "calc/time_value.h"
#include "cli/forms.h"
#include "ratios.h"

namespace {

constexpr int kLines = 1'000'000;

const std::string& TimesFile() {
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / "hourmill-cli-bench-times.txt").string();
        std::FILE* f = std::fopen(p.c_str(), "wb");
        for (int i = 0; i < kLines; ++i) {
            // Seconds with a fraction: a million of them add up to less than the Overflow limit.
            std::fprintf(f, "0:%02d.%d\n", (i * 7) % 60, i % 10);
        }
        std::fclose(f);
        return p;
    }();
    return path;
}

void BM_SumLines(benchmark::State& state) {
    const std::string& path = TimesFile();
    std::FILE* out = std::tmpfile();
    for (auto _ : state) {
        std::rewind(out);
        const int status = cli::Sum({path}, false, cli::Streams{stdin, out, stderr});
        if (status != 0) state.SkipWithError("--sum failed");
    }
    std::fclose(out);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SumLines)->Unit(benchmark::kMillisecond);

// The floor: the file read a line at a time as a plain program reads it, each line parsed as a
// time and added.
void BM_ReadAndParseFloor(benchmark::State& state) {
    const std::string& path = TimesFile();
    char line[256];
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        double total = 0;
        while (std::fgets(line, sizeof line, f)) total += calc::ParseTimeText(line);
        std::fclose(f);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadAndParseFloor)->Unit(benchmark::kMillisecond);

// A lower floor still: the file read in large blocks, cut at its line feeds, each line parsed.
void BM_BlockReadAndParse(benchmark::State& state) {
    const std::string& path = TimesFile();
    std::string buffer(64 * 1024, '\0');
    std::string line;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        double total = 0;
        std::size_t have = 0;
        for (std::size_t got;
             (got = std::fread(buffer.data() + have, 1, buffer.size() - have, f)) > 0;) {
            have += got;
            std::size_t at = 0;
            while (const void* feed = std::memchr(buffer.data() + at, '\n', have - at)) {
                const auto end =
                    static_cast<std::size_t>(static_cast<const char*>(feed) - buffer.data());
                line.assign(buffer, at, end - at);
                total += calc::ParseTimeText(line.c_str());
                at = end + 1;
            }
            std::memmove(buffer.data(), buffer.data() + at, have - at);
            have -= at;
        }
        std::fclose(f);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BlockReadAndParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Typing each line into the engine and formatting each result, as the calculator does, costs
    // more than reading at memchr's speed and parsing: that ratio is shown with a wider goal.
    bench::RatioReporter reporter({{"BM_SumLines", "BM_ReadAndParseFloor", 2.0},
                                   {"BM_SumLines", "BM_BlockReadAndParse", 4.0}});
    const int status = bench::RunWithRatios(argc, argv, reporter);
    std::filesystem::remove(TimesFile());
    return status;
}
