// Reading a zone list of 10,000 lines, against the floor of splitting the same bytes into
// lines and nothing more, and the ratio of the two held to its goal (bench/ratios.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "ratios.h"
#include "zones/zone_list.h"

namespace {

constexpr int kLines = 10'000;

// Built by the lambda on the first call and kept. Both benchmarks call this before their timed
// loops, so building the text is not measured and both read the same bytes.
const std::string& ZoneFile() {
    static const std::string bytes = [] {
        const char* const names[] = {"India +5.5", "Pacific Time -8", "Chatham Islands +12.75",
                                     "United Kingdom 0", "Newfoundland -3.5"};
        std::string text;
        for (int i = 0; i < kLines; ++i) {
            text += "Zone ";
            // The five names take turns, so each stands on 2,000 of the lines.
            text += names[i % 5];
            text += "\r\n";
        }
        return text;
    }();
    return bytes;
}

void BM_ReadZoneFile(benchmark::State& state) {
    const std::string& bytes = ZoneFile();
    for (auto _ : state) {
        // A reader is spent once Next returns false, so each pass needs a new one.
        zones::ZoneLineReader reader(zones::BytesSource(bytes));
        std::size_t count = 0;
        for (std::string entry; reader.Next(entry);) {
            benchmark::DoNotOptimize(entry.data());
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    // Both benchmarks count a line as one item, which makes their items per second comparable.
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadZoneFile);

// Each line copied out up to its line end: the least any reader must do.
void BM_SplitLinesFloor(benchmark::State& state) {
    const std::string_view bytes = ZoneFile();
    for (auto _ : state) {
        std::size_t count = 0;
        // Declared outside the line loop so that its storage is reused from line to line.
        std::string entry;
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t end = bytes.find('\n', at);
            if (end == std::string_view::npos) end = bytes.size();
            std::size_t cut = end;
            // For the first line, "Zone India +5.5\r\n", the line feed is at 16, cut drops to 15
            // and the next line starts at 17. Testing cut > at keeps an empty line from looking at
            // the byte before it.
            if (cut > at && bytes[cut - 1] == '\r') --cut;
            entry.assign(bytes.substr(at, cut - at));
            benchmark::DoNotOptimize(entry.data());
            ++count;
            at = end + 1;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SplitLinesFloor);

}  // namespace

int main(int argc, char** argv) {
    // The reader does a line split's work, within a fixed buffer.
    bench::RatioReporter reporter({{"BM_ReadZoneFile", "BM_SplitLinesFloor", 1.5}});
    return bench::RunWithRatios(argc, argv, reporter);
}
