// The procedures of the benchmark module BenchBudgetWindow: the full-budget window of a budget made
// ready, its opening (60101) and its closing, without a form.
#pragma once

#include <cstdint>

#include "velta/proc.h"

namespace velta::decl::bench_budget_window {

// Makes the read-only window of the budget with its tree built and its root open; 1 when it has a tree.
VELTA_PROCEDURE(BenchBudgetWindow, f_PrepareWindow_, int32_t(int32_t budget, int32_t structure));
// The opening of the prepared window (60101); the total of its plan columns on the total line.
VELTA_PROCEDURE(BenchBudgetWindow, f_OpenWindow_, int32_t(int64_t* planTotal));
// Closes the window (60102) and lets it go.
VELTA_PROCEDURE(BenchBudgetWindow, f_CloseWindow_, int32_t());

}  // namespace velta::decl::bench_budget_window
