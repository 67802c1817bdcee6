// Stand-ins for the neighbours of the obligation modules that are not built yet, registered in the
// host's linker under their module names: Molvex's estimate sums, BELTRO's accounts and the
// selection dialogs of BELTRO, TIRNAK and SARVIN, all read from the firm's database. The
// estimate rows are the table kEstimateTable creates, which a test or scenario fills. They belong to
// the demo: they go when the modules they stand in for are built.
#pragma once

#include "core/host.h"

namespace velta::standins {

// Ksh_Fund: 0 general, 1 special; Ksh_Revenue: a special fund row's revenue code; Ksh_Sm with 6
// decimals.
inline constexpr const char* kEstimateTable =
    "CREATE TABLE EstimateRows (bookmark INTEGER PRIMARY KEY, Ksh_Kpkv TEXT, Ksh_Kekv TEXT, Ksh_Receiver INTEGER,"
    " Ksh_Fund INTEGER, Ksh_Year INTEGER, Ksh_Month INTEGER, Ksh_Sm REAL, Ksh_Revenue TEXT)";

void RegisterNeighbours(host::Host& host);

}  // namespace velta::standins
