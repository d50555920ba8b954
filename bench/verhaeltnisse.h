// Collects each benchmark's time per iteration so that a benchmark program can print the ratios
// to its baselines after the table. With repetitions the median counts.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace lumor::bench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                last_[name] = run.GetAdjustedRealTime();
        }
    }
    // Nanoseconds per iteration of the named run ("BM_Recall/8192/0"), NaN when it did not run.
    double time(const std::string& name) const {
        if (const auto it = medians_.find(name); it != medians_.end()) return it->second;
        if (const auto it = last_.find(name); it != last_.end()) return it->second;
        return NAN;
    }

  private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> last_;
};

}  // namespace lumor::bench
