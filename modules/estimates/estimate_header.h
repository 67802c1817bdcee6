// The estimate header form's rules over the header in the Tervane buffer.
#pragma once

#include <cstdint>

namespace velta::estimates {

// A new header's defaults: the date of the server, the module year, budget 2 when the network settings
// mark organisations (else 1), and approved.
void NewEstimateDefaults();

// The main-plan (or initial-plan) flag was set: it is cleared again, with a message, while the other
// plan flag is set or another header is a similar plan. True when the flag stays.
bool PlanFlagSet(bool mainPlan);

// The confirmation's checks in their order, with the site's detail setting; a failing check tells the
// user and may correct the short-KEKV flag. True when the header may be saved.
bool ConfirmEstimateHeader(bool isNew, uint8_t detailSetting);

}  // namespace velta::estimates
