// The procedures of the benchmark module BenchPlanFact: the plan/fact window of a budget opened in
// mode 1 without a form, and closed.
#pragma once

#include <cstdint>

#include "velta/proc.h"

namespace velta::decl::bench_plan_fact {

// Makes the window of the budget and binds its header (60500).
VELTA_PROCEDURE(BenchPlanFact, f_PreparePlanFact_, int32_t(int32_t budget, int32_t structure));
// Opens the prepared window in mode 1 (60101); the totals of its period plan columns and the grid
// base's rows. 0 when it has no grid base.
VELTA_PROCEDURE(BenchPlanFact, f_OpenPlanFact_, int32_t(int64_t* planTotal, int64_t* rows));
// Closes the window (60102) and lets it go.
VELTA_PROCEDURE(BenchPlanFact, f_ClosePlanFact_, int32_t());

}  // namespace velta::decl::bench_plan_fact
