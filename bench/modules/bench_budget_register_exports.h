// The procedure of the benchmark module BenchBudgetRegister: the budget register's grid on a module
// state of its own.
#pragma once

#include <cstdint>

#include "velta/proc.h"

namespace velta::decl::bench_budget_register {

// The register's grid of key 0 over the journal (0xFFFE every one) and structure, built anew, and its
// current row sought by the budget; answers 1 when the row was found.
VELTA_PROCEDURE(BenchBudgetRegister, f_RefreshGrid_, int32_t(int32_t journal, int32_t structure, int32_t budget));

// Releases the register and its grid; answers 1.
VELTA_PROCEDURE(BenchBudgetRegister, f_ReleaseGrid_, int32_t());
// The text of the grid's statement of key 0.
VELTA_PROCEDURE(BenchBudgetRegister, f_GridText_, const char*());

}  // namespace velta::decl::bench_budget_register
