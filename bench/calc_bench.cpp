/*
 * Times the calculator core without a window: parsing and formatting are called directly, while
 * showing a value and a whole sum go through an engine whose effects do nothing.
 */
#include <benchmark/benchmark.h>

#include "calc/engine.h"
#include "calc/time_value.h"

namespace {

// Empty overrides keep drawing and tape work out of the timings, leaving the engine's own cost
// plus the virtual calls.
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
    // The 5 is the length of texts, so change both together or the items per second will be wrong.
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_ParseTimeText);

void BM_FormatValue(benchmark::State& state) {
    const bool asTime = state.range(0) != 0;
    // 5415.5 is 1:30:15.5, from 3600 + 1800 + 15.5.
    const calc::TimeValue values[] = {5415.5, 45, -90, 99999999.994, 10.0 / 3.0};
    char out[calc::kDisplayTextSize];
    for (auto _ : state) {
        for (calc::TimeValue x : values) {
            benchmark::DoNotOptimize(calc::FormatValue(x, asTime, out));
            // Makes the compiler treat out as read, so the writes into it cannot be dropped.
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_FormatValue)->ArgName("asTime")->Arg(1)->Arg(0);

void BM_ShowValue(benchmark::State& state) {
    NoEffects effects;
    calc::Engine engine(effects);
    for (auto _ : state) benchmark::DoNotOptimize(engine.ShowValue(5415.5, true));
}
BENCHMARK(BM_ShowValue);

// [1:30:15.5 + 45 =] from a fresh engine, every key through OnCharacter.
void BM_WholeCalculation(benchmark::State& state) {
    const char keys[] = "1:30:15.5+45=";
    NoEffects effects;
    for (auto _ : state) {
        // Built inside the loop so no state carries over between sums; its construction is
        // therefore timed too.
        calc::Engine engine(effects);
        for (const char* key = keys; *key != '\0'; ++key) engine.OnCharacter(*key);
        benchmark::DoNotOptimize(engine.Accumulator());
    }
}
BENCHMARK(BM_WholeCalculation);

}  // namespace
