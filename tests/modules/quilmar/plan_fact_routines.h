// TestQuilmarRoutines' plan/fact window as the budget register opens it, driven by a list of the user's
// steps, and its grid base's sums over rows a test gives.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_plan_fact {

// Opens the window of the budget on the structure in the mode (1 plan, fact and deviation; 0 plan only)
// for the journal, as the budget register does: its form runs the queued UI script. Answers 1.
VELTA_PROCEDURE(TestQuilmarRoutines, f_OpenPlanFact_,
                int32_t(int32_t budget, int32_t structure, int32_t mode, int32_t journal));

// Opens the window of the budget in the mode (60500, 60101), then runs the steps, each ended by ";":
//   columns          writes the captions of the columns taken into the grid base, joined by "|"
//   rows             writes "<code>|<icon>" of every row in the grid's order, joined by " "
//   row KEY          the row of the path key becomes current (an edit leaves the outline's row current)
//   cell CAPTION     writes "<caption> <value>" of the current row
//   total CAPTION    writes "total <caption> <value>"
//   edit CAPTION     edits the current row's cell of the column (353)
//   event CODE       the window's handler with the code
//   state            writes "locked <0|1> forbidden <0|1>"
//   outline CODE LVL the outline's question CODE about a node of level LVL; writes "<answer> <code>" with
//                    the code of the grid's current row
// `out` gets one line per writing step; answers 1 when the window opened with a grid base.
VELTA_PROCEDURE(TestQuilmarRoutines, f_DrivePlanFact_,
                int32_t(int32_t budget, int32_t structure, int32_t mode, const char* steps, char* out, uint32_t size));

// A grid base of two sum columns over the rows "KEY PARENT LEVEL ICON V1 V2;...", summed up; then each
// edit "KEY COLUMN AMOUNT;..." sets a row's cell and carries the change upward. `out` gets
// "KEY V1 V2\n" per row in key order, then "total T1 T2\n". Answers 0 when the base cannot be made.
VELTA_PROCEDURE(TestQuilmarRoutines, f_PlanGridSums_,
                int32_t(const char* rows, const char* edits, char* out, uint32_t size));

// Runs the budget card over the number and addition texts (51 and 256 bytes) with template budget 4,
// responsibility centre 5 and controlling budget 6, read-only when asked; `values` gets the card's
// template budget, responsibility centre and controlling budget afterwards. Answers the run's answer.
VELTA_PROCEDURE(TestQuilmarRoutines, f_RunBudgetCard_,
                int32_t(int32_t readOnly, char* number, char* addition, int32_t* values));

}  // namespace velta::decl::test_quilmar_plan_fact

namespace velta::test_quilmar {

int32_t OpenPlanFact(int32_t budget, int32_t structure, int32_t mode, int32_t journal);
int32_t DrivePlanFact(int32_t budget, int32_t structure, int32_t mode, const char* steps, char* out, uint32_t size);
int32_t PlanGridSums(const char* rows, const char* edits, char* out, uint32_t size);
int32_t RunBudgetCard(int32_t readOnly, char* number, char* addition, int32_t* values);

}  // namespace velta::test_quilmar
