// Command 16 of the estimate-detail window: the control of the sums of the estimate g_values.docRcd,
// whose header is in the Tervane buffer.
#pragma once

#include <functional>

namespace velta::estimates {

struct SumControlWindow {
    std::function<bool()> save;  // saves pending changes the user confirms; false stops the control
    std::function<void()> refresh;
};

// With annual estimates kept by the site: a main or initial monthly plan takes its annual sums from
// the annual estimate and the user hears whether the months now match. Otherwise every line's and
// change line's annual sum and month total become the sum of its months. Either way the month
// totals of the lines follow their months. The corrections are written in one transaction.
void ControlEstimateSums(const SumControlWindow& window);

}  // namespace velta::estimates
