// Collects each benchmark's time per iteration so that a benchmark program can print the ratios
// to its baselines after the table. With repetitions the median counts. Wall-clock time by
// default; CPU time where the program asks for it, which a machine shared with other work
// disturbs less (time spent waiting for the processor is not counted).
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace lumor::bench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(bool cpuTime = false) : cpuTime_(cpuTime) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            const double t = cpuTime_ ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = t;
            else if (run.run_type == Run::RT_Iteration)
                last_[name] = t;
        }
    }
    // Nanoseconds per iteration of the named run ("BM_Recall/8192/0"), NaN when it did not run.
    double time(const std::string& name) const {
        if (const auto it = medians_.find(name); it != medians_.end()) return it->second;
        if (const auto it = last_.find(name); it != last_.end()) return it->second;
        return NAN;
    }

  private:
    bool cpuTime_;
    std::map<std::string, double> medians_;
    std::map<std::string, double> last_;
};

}  // namespace lumor::bench
