// Both sides of a case timed in alternating pairs within one run, so drift in the machine (other
// processes, frequency, the disk) touches both alike; the ratio is the median of the pairs' ratios.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace velta::bench {

// One side of a case: `prepare` restores the data untimed, `run` is the timed work.
struct Side {
    std::function<void()> prepare;
    std::function<void()> run;
};

struct PairResult {
    double ratio = 0;
    double measuredMs = 0;
    double rawMs = 0;
};

inline double TimedMs(const Side& side) {
    if (side.prepare) side.prepare();
    const auto start = std::chrono::steady_clock::now();
    side.run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One untimed pair warms both sides; then each pair swaps which side goes first.
inline PairResult RunPairs(const Side& measured, const Side& raw, int pairs) {
    TimedMs(measured);
    TimedMs(raw);
    std::vector<double> ratios, measuredMs, rawMs;
    for (int i = 0; i < pairs; ++i) {
        double m = 0, r = 0;
        if (i % 2) {
            r = TimedMs(raw);
            m = TimedMs(measured);
        } else {
            m = TimedMs(measured);
            r = TimedMs(raw);
        }
        ratios.push_back(m / r);
        measuredMs.push_back(m);
        rawMs.push_back(r);
    }
    return {Median(ratios), Median(measuredMs), Median(rawMs)};
}

inline void PrintHeader(const char* measuredName) {
    std::printf("%-14s %9s %-9s %12s %12s %7s\n", "case", "rows", "cache", measuredName, "raw ms", "ratio");
}

inline void PrintResult(const std::string& work, long long rows, const char* cache, const PairResult& result) {
    std::printf("%-14s %9lld %-9s %12.3f %12.3f %7.2f\n", work.c_str(), rows, cache, result.measuredMs, result.rawMs,
                result.ratio);
    std::fflush(stdout);
}

}  // namespace velta::bench
