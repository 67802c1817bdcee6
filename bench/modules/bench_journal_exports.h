// The procedure of the benchmark module BenchJournal: Brasko's script procedure over the settlements
// journal, on a module state of its own.
#pragma once

#include <cstdint>

#include "velta/proc.h"

namespace velta::decl::bench_journal {

VELTA_PROCEDURE(BenchJournal, f_FillObrAccPltCnt_,
                int16_t(uint16_t startDate, uint16_t endDate, const char* currency, int16_t quotationType));

}  // namespace velta::decl::bench_journal
