// What both budget windows do at their opening besides their own build: timing it into the debugger
// output, and the period combo over the window's period date.
#pragma once

#include <cstdint>

namespace velta::budget {

// The label of the stopwatch over the build of a budget with its sums.
inline constexpr char kSumsBuildLabel[] = "\nCFullBdj::BOS:Время построения информации о бюджете с суммами=";

// Writes how long its work took to the debugger output, "Время выполнения " (Ukrainian: "Час
// выконання "), a label, " =", the seconds and " c.\n": at a lap with the lap's label, and at Report
// or when it goes with its own label, once.
class BuildStopwatch {
public:
    explicit BuildStopwatch(const char* label);
    ~BuildStopwatch();
    BuildStopwatch(const BuildStopwatch&) = delete;
    BuildStopwatch& operator=(const BuildStopwatch&) = delete;

    void Lap(const char* label) const;
    void Report();

private:
    const char* label_;
    int64_t start_;
    bool reported_ = false;
};

// Sets the screen form 1471 and attaches the period combo (BRISEL's extended period procedure) to
// control 0x600000A over the date and the grouping code, which must outlive the form.
void AttachPeriodCombo(uint16_t* date, uint8_t* group);

}  // namespace velta::budget
