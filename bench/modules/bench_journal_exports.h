// The procedures of the benchmark module BenchJournal: Brasko's settlements journal and its script
// procedure on a module state of their own.
#pragma once

#include <cstdint>

#include "velta/proc.h"

namespace velta::decl::bench_journal {

// BuildJrnCnt over every counterparty for the period, in the national currency 1; its answer.
VELTA_PROCEDURE(BenchJournal, f_BuildJournal_, int(uint16_t start, uint16_t end));
VELTA_PROCEDURE(BenchJournal, f_FillObrAccPltCnt_,
                int16_t(uint16_t startDate, uint16_t endDate, const char* currency, int16_t quotationType));

}  // namespace velta::decl::bench_journal
