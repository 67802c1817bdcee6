// The procedures of the test module TestDobrantRoutines: Dobrant's routines callable by name, on
// the module's own state.
#pragma once

#include <cstdint>

#include "task_state.h"
#include "velta/proc.h"

namespace velta::decl::test_dobrant_routines {

// Ends one use of the analytics context, which this module never started.
VELTA_PROCEDURE(TestDobrantRoutines, f_TermXAnl_, int32_t());
// The task state's dates checked against the server date.
VELTA_PROCEDURE(TestDobrantRoutines, f_CheckWorkingDates_,
                int32_t(velta::dobrant::FlowTaskState* state, uint16_t serverDate));

}  // namespace velta::decl::test_dobrant_routines
