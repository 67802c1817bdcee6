// TestQuilmarRoutines' full-budget window as the budget register opens it, driven by a list of the
// user's steps.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_window {

// Opens the window of the budget (0: a new one, over the quarter of 1 April 2024) on the structure in
// the view mode, controlled by the controlling budget, as the budget register does: its form runs the
// queued UI script. Answers 1 when the window was shown.
VELTA_PROCEDURE(TestQuilmarRoutines, f_OpenFullBudget_,
                int32_t(int32_t budget, int32_t structure, int32_t viewMode, int32_t controlling));

// Opens the window of the budget (0: a new one) on the structure in the view mode, controlled by the
// controlling budget (a new one over the quarter of the day of a first step "from DAY", else of
// 1 April 2024; after it a step "slow" holds the prescan back until the wait indicator is up), builds
// its tree, opens its root and its sums (60101), then runs the steps, each ended by ";":
//   line A B ...        the open path: the A-th element of the first level, the B-th below it, ...
//   edit plan DAY       318 on the plan column of the period starting on the day number
//   edit balance        318 on the opening-balance column
//   event CODE          the window's handler with the code as event and argument
//   cell plan DAY       writes "<line key> <sum>" of the open line's cell in that column
//   at                  writes "at <line key>" of the open line
//   shown               the cursor's line drawn (60480): writes "shown <sBdj_Anl>|<sBdj_AnlIco>"
//   total plan DAY      writes "total <sum>" of the column's total
//   nested BUDGET STRUCTURE  another window of that budget opens and closes
//   context             writes "context <budget> <structure> <1 when the model is this window's>"
//   state               writes "read-only <0|1> pending <entries> new <0|1> budget <id>"
// `out` gets one line per writing step; answers the last event's answer.
VELTA_PROCEDURE(TestQuilmarRoutines, f_DriveFullBudget_,
                int32_t(int32_t budget, int32_t structure, int32_t viewMode, int32_t controlling, const char* steps,
                        char* out, uint32_t size));

// Takes the record lock of the budget as this station: non-zero when taken.
VELTA_PROCEDURE(TestQuilmarRoutines, f_LockBudget_, int32_t(int32_t budget));

}  // namespace velta::decl::test_quilmar_window

namespace velta::test_quilmar {

int32_t OpenFullBudget(int32_t budget, int32_t structure, int32_t viewMode, int32_t controlling);
int32_t DriveFullBudget(int32_t budget, int32_t structure, int32_t viewMode, int32_t controlling, const char* steps,
                        char* out, uint32_t size);
int32_t LockBudget(int32_t budget);

}  // namespace velta::test_quilmar
