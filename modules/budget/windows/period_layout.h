// The periods of a budget's horizon (LayOutPeriods) as its grid and its report show them: the aligned start, one
// period per column of the column period (weeks cut at month ends), each with its caption, and the
// words the columns are named with in the user's language.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "period.h"

namespace velta::budget {

struct PeriodWords {
    const char* balance;
    const char* plan;
    const char* deviation;
    std::array<const char*, 3> totals;
    std::array<const char*, 12> months;
    const char* week;
    const char* quarter;
    const char* halfYear;
    const char* year;
};

const PeriodWords& UserPeriodWords();

// A fact source of a structure (an account line, `BdjStrSchPr`).
struct FactSource {
    int32_t number;
    std::string name;
    uint8_t hideDeviation;
};

// The fact sources of the structure in their order ("BdjSPrList"); none when it cannot run.
std::vector<FactSource> FactSources(int32_t structure);

// The last day of the horizon that holds the start date: the aligned start plus its months less a day.
TDateRec HorizonEnd(int32_t horizon, uint16_t startDate);

using PeriodVisitor = std::function<void(const TPeriod& period, const std::string& caption)>;

// Visits every period of the horizon in order with its caption (before the column's own words).
// False, with nothing visited, when a code is 0 or the column period exceeds the horizon.
bool ForEachPeriod(int32_t horizon, int32_t columnPeriod, uint16_t startDate, const PeriodVisitor& visit);

}  // namespace velta::budget
