// The procedures of the benchmark module BenchBudgetExport: the full-budget window of a budget opened
// without a form, its export into BdjXML, and its closing.
#pragma once

#include <cstdint>

#include "velta/proc.h"

namespace velta::decl::bench_budget_export {

// Opens the read-only window of the budget with its tree built and its root open; 1 when it opened.
VELTA_PROCEDURE(BenchBudgetExport, f_OpenForExport_, int32_t(int32_t budget, int32_t structure));
// The export of the open window; 1 when it succeeded, with its key in `key`.
VELTA_PROCEDURE(BenchBudgetExport, f_Export_, int32_t(int32_t* key));
// Closes the window (60102) and lets it go.
VELTA_PROCEDURE(BenchBudgetExport, f_CloseExport_, int32_t());

}  // namespace velta::decl::bench_budget_export
