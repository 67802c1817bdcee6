// A console reporter that keeps each run's time and prints, after the runs, the ratio of each
// work's measured side to its yardstick: "<work>_<side>" over "<work>_<yardstick>".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace velta::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::vector<std::string> works, std::string side, std::string yardstick, std::string suffix)
        : works_(std::move(works)),
          side_(std::move(side)),
          yardstick_(std::move(yardstick)),
          suffix_(std::move(suffix)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        for (const std::string& work : works_) {
            auto measured = times_.find(work + "_" + side_ + suffix_);
            auto raw = times_.find(work + "_" + yardstick_ + suffix_);
            if (measured == times_.end() || raw == times_.end() || raw->second <= 0) continue;
            std::printf("%-12s %s/%s = %.2f\n", work.c_str(), side_.c_str(), yardstick_.c_str(),
                        measured->second / raw->second);
        }
    }

private:
    std::vector<std::string> works_;
    std::string side_;
    std::string yardstick_;
    std::string suffix_;
    std::map<std::string, double> times_;
};

}  // namespace velta::bench
