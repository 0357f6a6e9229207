// A console reporter that ends the run with each figure divided by the floor it is held to,
// both measured in the same run, beside the goal for that ratio.
//
// The benchmarks run in rounds: every benchmark the command line selects once per round, in
// turn, so that a figure and its floor see the same machine. Each ratio is taken within a
// round and printed as the min and the median over the rounds; the median is held to the goal.
// The load average is printed beside them, at the start and at the end.
//
// A goal whose figure or floor errored, or was not measured in any round, fails the run as
// surely as a missed one, and louder: RunWithRatios returns kMet (0) when every goal is met,
// kMissed (1) when a measured one is missed (printed MISSED), kNotMeasured (2) when one errored
// or was not measured (printed NOT MEASURED), whatever else was missed.
//
// Options before Google Benchmark's own: --rounds=N (else HOURMILL_BENCH_ROUNDS, else the
// default that the benchmark gives RunWithRatios).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

enum Outcome { kMet = 0, kMissed = 1, kNotMeasured = 2 };

// A figure printed with no goal to hold it to.
inline constexpr double kNoGoal = std::numeric_limits<double>::infinity();

// time(figure) / (time(floor) × scale) must not exceed limit. With figure and floor the same
// benchmark at two sizes and scale the ratio of the sizes, it is the growth per line: 1 when
// linear, far above when quadratic. Names as reported, arguments included.
struct TimeGoal {
    std::string figure;
    std::string floor;
    double limit;
    double scale = 1;
};

// A counter of one benchmark (a ratio or an amount) that must not exceed limit; with floorRun
// set, that counter divided by floorCounter of floorRun (the counter itself when empty) and by
// scale, as for TimeGoal.
struct CounterGoal {
    std::string run;
    std::string counter;
    double limit;
    std::string floorRun = {};
    std::string floorCounter = {};
    double scale = 1;
};

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter(std::vector<TimeGoal> times, std::vector<CounterGoal> counters = {})
        : timeGoals_(std::move(times)), counterGoals_(std::move(counters)) {}

    void StartRound(int round) { round_ = round; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            std::string name = run.benchmark_name();
            // With repetitions, the median stands for the benchmark; it comes after the runs.
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median") continue;
                name.resize(name.size() - std::string("_median").size());
            }
            if (run.error_occurred) {
                errors_[name] = run.error_message;
                continue;
            }
            Round(times_[name]) = run.GetAdjustedRealTime();
            for (const auto& [key, counter] : run.counters)
                Round(values_[name + "/" + key]) = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints the ratios and returns the outcome.
    Outcome PrintRatios() const {
        Outcome outcome = kMet;
        std::printf("\n%-70s %9s %9s %9s\n", "ratio", "min", "median", "goal");
        for (const TimeGoal& goal : timeGoals_) {
            Line(goal.figure + " / " + goal.floor,
                 Ratios(times_, goal.figure, goal.floor, goal.scale), {goal.figure, goal.floor},
                 goal.limit, outcome);
        }
        for (const CounterGoal& goal : counterGoals_) {
            const std::string value = goal.run + "/" + goal.counter;
            if (goal.floorRun.empty()) {
                Line(goal.run + " " + goal.counter, Ratios(values_, value, "", 1), {goal.run},
                     goal.limit, outcome);
                continue;
            }
            const std::string& floorCounter =
                goal.floorCounter.empty() ? goal.counter : goal.floorCounter;
            Line(goal.run + " " + goal.counter + " / " + goal.floorRun + " " + floorCounter,
                 Ratios(values_, value, goal.floorRun + "/" + floorCounter, goal.scale),
                 {goal.run, goal.floorRun}, goal.limit, outcome);
        }
        return outcome;
    }

  private:
    using Rounds = std::map<std::string, std::vector<double>>;
    static constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

    double& Round(std::vector<double>& rounds) const {
        if (rounds.size() <= static_cast<std::size_t>(round_))
            rounds.resize(static_cast<std::size_t>(round_) + 1, kAbsent);
        return rounds[static_cast<std::size_t>(round_)];
    }

    // The ratio of each round that measured both (the value alone when floor is empty).
    static std::vector<double> Ratios(const Rounds& rounds, const std::string& figure,
                                      const std::string& floor, double scale) {
        std::vector<double> ratios;
        const auto a = rounds.find(figure);
        if (a == rounds.end()) return ratios;
        const auto b = floor.empty() ? rounds.end() : rounds.find(floor);
        if (!floor.empty() && b == rounds.end()) return ratios;
        for (std::size_t i = 0; i < a->second.size(); ++i) {
            const double top = a->second[i];
            const double bottom = floor.empty() ? 1 : i < b->second.size() ? b->second[i] : kAbsent;
            if (top == top && bottom == bottom && bottom > 0)
                ratios.push_back(top / bottom / scale);
        }
        return ratios;
    }

    void Line(const std::string& label, std::vector<double> ratios,
              const std::vector<std::string>& runs, double limit, Outcome& outcome) const {
        char goal[32] = "-";
        if (limit != kNoGoal) std::snprintf(goal, sizeof goal, "%.4g", limit);
        std::string why;
        for (const std::string& run : runs) {
            const auto error = errors_.find(run);
            if (error != errors_.end()) why += " (" + run + ": " + error->second + ")";
        }
        if (ratios.empty() || !why.empty()) {
            std::printf("%-70s %11s %11s %9s  NOT MEASURED%s\n", label.c_str(), "-", "-", goal,
                        why.c_str());
            outcome = kNotMeasured;
            return;
        }
        std::sort(ratios.begin(), ratios.end());
        const std::size_t n = ratios.size();
        const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
        const bool met = median <= limit;
        std::printf("%-70s %11.6g %11.6g %9s%s\n", label.c_str(), ratios.front(), median, goal,
                    met ? "" : "  MISSED");
        if (!met && outcome == kMet) outcome = kMissed;
    }

    std::vector<TimeGoal> timeGoals_;
    std::vector<CounterGoal> counterGoals_;
    int round_ = 0;
    Rounds times_;
    Rounds values_;
    std::map<std::string, std::string> errors_;
};

// The 1, 5 and 15 minute load averages, or "unknown" where the system does not tell them (under
// Wine, Linux's file is on drive Z:).
inline std::string LoadAverage() {
    for (const char* path : {"/proc/loadavg", "Z:/proc/loadavg"}) {
        if (std::FILE* file = std::fopen(path, "r")) {
            double one = 0, five = 0, fifteen = 0;
            const int got = std::fscanf(file, "%lf %lf %lf", &one, &five, &fifteen);
            std::fclose(file);
            if (got == 3) {
                char text[64];
                std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
                return text;
            }
        }
    }
    return "unknown";
}

// Takes --rounds=N out of the command line; else HOURMILL_BENCH_ROUNDS; else fallback.
inline int Rounds(int& argc, char** argv, int fallback) {
    int rounds = fallback;
    if (const char* env = std::getenv("HOURMILL_BENCH_ROUNDS")) rounds = std::atoi(env);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::atoi(argv[i] + 9);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return std::max(1, rounds);
}

// Runs the benchmarks that the command line selects, round after round, then the ratios;
// returns the outcome, for main to return.
inline int RunWithRatios(int argc, char** argv, RatioReporter& reporter, int rounds = 5) {
    rounds = Rounds(argc, argv, rounds);
    benchmark::Initialize(&argc, argv);
    const std::string before = LoadAverage();
    for (int round = 0; round < rounds; ++round) {
        reporter.StartRound(round);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    const Outcome outcome = reporter.PrintRatios();
    std::printf("rounds: %d; load average at the start: %s; at the end: %s\n", rounds,
                before.c_str(), LoadAverage().c_str());
    std::fflush(stdout);
    benchmark::Shutdown();
    return outcome;
}

}  // namespace bench
