// A console reporter that ends the run with each figure divided by the floor it is held to,
// both measured in the same run, beside the goal for that ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct TimeGoal {
    std::string figure;  // benchmark names as reported, arguments included
    std::string floor;
    double limit;  // the ratio figure / floor must not exceed it
};

// A counter of one benchmark that is itself a ratio or an amount with a goal.
struct CounterGoal {
    std::string run;
    std::string counter;
    double limit;
};

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter(std::vector<TimeGoal> times, std::vector<CounterGoal> counters = {})
        : timeGoals_(std::move(times)), counterGoals_(std::move(counters)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // With repetitions, the median stands for the benchmark; it comes after the runs.
            std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median") continue;
                name.resize(name.size() - std::string("_median").size());
            }
            times_[name] = run.GetAdjustedRealTime();
            for (const auto& [key, counter] : run.counters) counters_[name + "/" + key] = counter;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints the ratios; returns false when a measured one misses its goal (a run that leaves
    // some benchmarks out prints theirs as not measured).
    bool PrintRatios() const {
        bool met = true;
        std::printf("\n%-66s %9s %9s\n", "ratio", "measured", "goal");
        for (const TimeGoal& goal : timeGoals_) {
            const auto figure = times_.find(goal.figure);
            const auto floor = times_.find(goal.floor);
            const bool known = figure != times_.end() && floor != times_.end() && floor->second > 0;
            const double ratio = known ? figure->second / floor->second : 0;
            met = Line(goal.figure + " / " + goal.floor, known, ratio, goal.limit) && met;
        }
        for (const CounterGoal& goal : counterGoals_) {
            const auto value = counters_.find(goal.run + "/" + goal.counter);
            const bool known = value != counters_.end();
            met = Line(goal.run + " " + goal.counter, known, known ? value->second.value : 0,
                       goal.limit) &&
                  met;
        }
        return met;
    }

  private:
    static bool Line(const std::string& label, bool known, double value, double limit) {
        const bool met = !known || value <= limit;
        if (known) {
            std::printf("%-66s %9.3f %9.2f%s\n", label.c_str(), value, limit,
                        met ? "" : "  MISSED");
        } else {
            std::printf("%-66s %9s %9.2f  NOT MEASURED\n", label.c_str(), "-", limit);
        }
        return met;
    }

    std::vector<TimeGoal> timeGoals_;
    std::vector<CounterGoal> counterGoals_;
    std::map<std::string, double> times_;
    std::map<std::string, benchmark::Counter> counters_;
};

// Runs the benchmarks that the command line selects, then the ratios; exit status 1 when a
// goal is missed.
inline int RunWithRatios(int argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool met = reporter.PrintRatios();
    benchmark::Shutdown();
    return met ? 0 : 1;
}

}  // namespace bench
