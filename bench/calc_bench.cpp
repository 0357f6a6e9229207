// The engine's reading and showing of time values, each beside a floor of the same work done
// the plainest way with the C library: the colon-separated pieces read with strtod and
// weighted, and the hours, minutes and seconds written with snprintf.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calc/engine.h"
#include "calc/time_value.h"
#include "ratios.h"

namespace {

// Times parsing, formatting and whole calculations in the engine, on the same inputs as the plain
// helpers that stand as their floors. The stub here receives the engine's outward calls and does
// nothing, so the figures hold the engine's own work. Main pairs the benchmarks by their
// registered names, argument included, so a renamed one must be changed there too.
class NoEffects : public calc::EngineEffects {
  public:
    void ShowText(const char*) override {}
    void WriteTapeLine(const char*, char) override {}
    void ReportKey(int) override {}
    void ResetTapeSelection() override {}
    void ShowMemoryMark(bool) override {}
};

void BM_ParseTimeText(benchmark::State& state) {
    const char* const texts[] = {"1:30:15.5", "45", ":-1:-30", "27777:46:39.99", "1d2"};
    for (auto _ : state) {
        for (const char* text : texts) benchmark::DoNotOptimize(calc::ParseTimeText(text));
    }
    // Five is the number of texts above; the floor must keep the same list and count for the two
    // to compare.
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_ParseTimeText);

// An empty piece leaves strtod at the colon and counts as 0, so ":-1:-30" is read as 0, -1, -30
// and gives -90. Reading ends at the first character after a number that is not a colon: "1d2"
// gives 1. Up to eight pieces are read, but only the first three are weighted.
double PlainParse(const char* text) {
    double pieces[8];
    int count = 0;
    for (const char* at = text; count < 8;) {
        char* end = nullptr;
        pieces[count++] = std::strtod(at, &end);
        if (*end != ':') break;
        at = end + 1;
    }
    double seconds = 0;
    // For "1:30:15.5" this runs 1, then 1 * 60 + 30 = 90, then 90 * 60 + 15.5 = 5415.5.
    for (int i = 0; i < count && i < 3; ++i) seconds = seconds * 60 + pieces[i];
    return seconds;
}

void BM_ParseFloor(benchmark::State& state) {
    const char* const texts[] = {"1:30:15.5", "45", ":-1:-30", "27777:46:39.99", "1d2"};
    for (auto _ : state) {
        for (const char* text : texts) benchmark::DoNotOptimize(PlainParse(text));
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_ParseFloor);

void BM_FormatValue(benchmark::State& state) {
    const bool asTime = state.range(0) != 0;
    const calc::TimeValue values[] = {5415.5, 45, -90, 99999999.994, 10.0 / 3.0};
    char out[calc::kDisplayTextSize];
    for (auto _ : state) {
        for (calc::TimeValue x : values) {
            benchmark::DoNotOptimize(calc::FormatValue(x, asTime, out));
            // Makes the compiler treat the text in the buffer as read, so that writing it is not
            // optimized away.
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_FormatValue)->ArgName("asTime")->Arg(1)->Arg(0);

// Splits the magnitude and puts the sign in front once, so -90 gives -0:01:30.00. The fraction
// rejoins the whole seconds at the end: 99999999.994 gives 27777:46:39.99.
int PlainFormat(double x, bool asTime, char* out) {
    if (!asTime) return std::snprintf(out, calc::kDisplayTextSize, "%.2f", x);
    const double whole = std::floor(std::fabs(x));
    const auto seconds = static_cast<long>(whole);
    return std::snprintf(out, calc::kDisplayTextSize, "%s%ld:%02ld:%05.2f", x < 0 ? "-" : "",
                         seconds / 3600, seconds / 60 % 60,
                         static_cast<double>(seconds % 60) + (std::fabs(x) - whole));
}

void BM_FormatFloor(benchmark::State& state) {
    const bool asTime = state.range(0) != 0;
    const double values[] = {5415.5, 45, -90, 99999999.994, 10.0 / 3.0};
    char out[calc::kDisplayTextSize];
    for (auto _ : state) {
        for (double x : values) {
            benchmark::DoNotOptimize(PlainFormat(x, asTime, out));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_FormatFloor)->ArgName("asTime")->Arg(1)->Arg(0);

void BM_ShowValue(benchmark::State& state) {
    NoEffects effects;
    calc::Engine engine(effects);
    // One engine serves all iterations, unlike in the whole calculation below.
    for (auto _ : state) benchmark::DoNotOptimize(engine.ShowValue(5415.5, true));
}
BENCHMARK(BM_ShowValue);

// [1:30:15.5 + 45 =] from a fresh engine, every key through OnCharacter.
void BM_WholeCalculation(benchmark::State& state) {
    const char keys[] = "1:30:15.5+45=";
    NoEffects effects;
    for (auto _ : state) {
        // A new engine for each sum keeps the state left by the last one out of it; building it is
        // part of the time.
        calc::Engine engine(effects);
        for (const char* key = keys; *key != '\0'; ++key) engine.OnCharacter(*key);
        benchmark::DoNotOptimize(engine.Accumulator());
    }
}
BENCHMARK(BM_WholeCalculation);

// The same sum read, added and written plainly.
void BM_WholeCalculationFloor(benchmark::State& state) {
    char out[calc::kDisplayTextSize];
    for (auto _ : state) {
        // 5415.5 + 45 = 5460.5, which is written as 1:31:00.50.
        const double sum = PlainParse("1:30:15.5") + PlainParse("45");
        benchmark::DoNotOptimize(PlainFormat(sum, true, out));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WholeCalculationFloor);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter({
        {"BM_ParseTimeText", "BM_ParseFloor", 1.5},
        {"BM_FormatValue/asTime:1", "BM_FormatFloor/asTime:1", 1.5},
        {"BM_FormatValue/asTime:0", "BM_FormatFloor/asTime:0", 1.5},
        // Key by key, through the engine's states and its effects.
        {"BM_WholeCalculation", "BM_WholeCalculationFloor", 1.5},
    });
    return bench::RunWithRatios(argc, argv, reporter);
}
