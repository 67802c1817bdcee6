// The procedures of the benchmark module BenchAnalyticCards: one analytic-card engine of its own.
#pragma once

#include <cstdint>

#include "velta/proc.h"

namespace velta::decl::bench_analytic_cards {

// Drops every loaded item and empties XAnlCashe; the next load by number asks for the items
// numbered from `first` to `last`.
VELTA_PROCEDURE(BenchAnalyticCards, f_AnlBenchClear_, int32_t(int64_t first, int64_t last));
// A new engine on the card that loads the whole card (byNumber 0) or the asked items with their
// ancestors; answers how many items it holds.
VELTA_PROCEDURE(BenchAnalyticCards, f_AnlBenchOpen_, int64_t(int32_t card, int32_t byNumber));
// FindFirst with the pattern by name, ignoring case, then FindNext to the end; answers the hits.
VELTA_PROCEDURE(BenchAnalyticCards, f_AnlBenchSearch_, int64_t(const char* pattern));

}  // namespace velta::decl::bench_analytic_cards
