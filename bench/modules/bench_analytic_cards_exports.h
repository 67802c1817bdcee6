// The procedures of the benchmark module BenchAnalyticCards: one analytic-card engine of its own.
#pragma once

#include <cstdint>

#include "velta/proc.h"

namespace velta::decl::bench_analytic_cards {

// A new engine on the card with every item loaded; answers how many items it loaded.
VELTA_PROCEDURE(BenchAnalyticCards, f_AnlBenchOpen_, int64_t(int32_t card));
// FindFirst with the pattern by name, ignoring case, then FindNext to the end; answers the hits.
VELTA_PROCEDURE(BenchAnalyticCards, f_AnlBenchSearch_, int64_t(const char* pattern));

}  // namespace velta::decl::bench_analytic_cards
