// The budget reports' view of QUENTAR's report parameter record (s_GetRepCargo_): the request byte
// (5 asks for the export into the exchange table) and the list of (budget, structure) pairs the
// report prints, which the report's pages own; null when they keep none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "velta/abi/procs/quentar.h"

namespace velta::budget {

using BudgetPairList = std::vector<std::pair<int32_t, int32_t>>;

#pragma pack(push, 1)
struct BudgetReportCargo {
    uint8_t head[67];
    uint8_t request;
    BudgetPairList* pairs;
    uint8_t rest[decl::quentar::kReportCargoSize - 68 - sizeof(BudgetPairList*)];
};
#pragma pack(pop)
static_assert(sizeof(BudgetReportCargo) == decl::quentar::kReportCargoSize);
static_assert(offsetof(BudgetReportCargo, request) == 67 && offsetof(BudgetReportCargo, pairs) == 68);

}  // namespace velta::budget
