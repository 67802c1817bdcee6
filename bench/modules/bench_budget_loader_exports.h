// The procedure of the benchmark module BenchBudgetLoader: the budget module's data loader on a module
// state of its own.
#pragma once

#include <cstdint>

#include "velta/proc.h"

namespace velta::decl::bench_budget_loader {

// Reads (or checks) the budget's cache entry and runs every loader; answers LoadAll's answer and the
// count and total of the fact entries.
VELTA_PROCEDURE(BenchBudgetLoader, f_LoadBudget_, int32_t(int32_t budget, int64_t* facts, int64_t* total));

}  // namespace velta::decl::bench_budget_loader
