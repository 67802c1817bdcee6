// How far the resident set rises above its level before some work (Linux: the peak is reset
// through /proc/self/clear_refs and read as VmHWM).
#pragma once

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace velta::bench {

inline int64_t StatusKib(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1));
    }
    throw std::runtime_error("no " + key + " in /proc/self/status");
}

template <class Work>
int64_t PeakGrowthKib(Work work) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const int64_t before = StatusKib("VmRSS");
    work();
    return StatusKib("VmHWM") - before;
}

}  // namespace velta::bench
