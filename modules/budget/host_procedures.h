// The module's wrappers of host procedures that add fixed arguments or trace-mode bookkeeping. The
// menu wrappers are the run time's XMnuItemVisible, XMnuItemEnable and XMnuItemCheck, the column and
// bookmark wrappers its XSetColumnFD and XGotoBookmark.
#pragma once

#include <cstdint>

#include "velta/abi/procs/kavune.h"

namespace velta::budget {

// A grid record set over the caller's record; the task code and the module code are added. The call
// runs inside an environment link; in trace mode the set counts as a construction until destroyed.
bool DsrCreate(void* recordSet, int32_t argument3, int32_t argument4, int32_t argument5, int32_t argument6,
               uint8_t argument7, int32_t argument8);
void DsrDestroy(void* recordSet);

// A grid list reads its rows anew: after a record change, or after everything changed (a filter, a
// journal or the access).
void DsrxRefresh(decl::kavune::DsrxList* list);
void DsrxRefreshAll(decl::kavune::DsrxList* list);

// The wait indicator, counted in trace mode from its start to its end, also when the host lacks it.
void StartCoffee(const char* text);
void FinishCoffee();

}  // namespace velta::budget
