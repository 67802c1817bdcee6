// The payloads of dated entries whose day falls in a period.
#pragma once

#include "period.h"

namespace velta::budget {

// Inserts into `out`, in the range's order, the payload of every (day number, payload) entry whose day
// lies in the period, both ends included.
template <class Range, class Set>
void DateRange_Collect(const Range& range, const TPeriod& period, Set& out) {
    const uint16_t first = period.start.GetDateNum();
    const uint16_t last = period.end.GetDateNum();
    for (const auto& [day, payload] : range)
        if (first <= day && day <= last) out.insert(payload);
}

}  // namespace velta::budget
