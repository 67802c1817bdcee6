// TestQuilmarRoutines' budget register, opened over a journal and a structure and driven by a list of
// the user's steps.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_register_window {

// Opens the register with the grid key over the journal and structure of its task state (the
// structure selector filled first, 60500, 60101), runs the steps, each ended by ";", and closes it:
//   rows          writes "<Bdj_Rcd>|<sBdj_R>|<sBdj_P>" of each row as the grid draws it (60480), joined
//                 by " "; a second "rows" draws them again
//   ids           writes the Bdj_Rcd of each row, joined by " "
//   row RCD       the budget's row becomes current
//   mark RCD      marks the budget
//   marks         writes the marked budgets, joined by ","
//   event CODE    the register's handler with the code
//   state         writes "planFact <byte> structure <id> journal <code>" of the task state
// `out` gets one line per writing step; answers 1 when the grid opened.
VELTA_PROCEDURE(TestQuilmarRoutines, f_DriveRegister_,
                int32_t(int32_t key, int32_t journal, int32_t structure, const char* steps, char* out, uint32_t size));

// A picker run as its form (the script drives it): kind 0 the import dialog's, which runs in the
// register's task context; 1 the control budget's (structure, journal, dates), 2 the consolidated
// budget's (structure, dates). `out` gets "<0|1> <budget>" (whether the run chose, the chosen budget)
// and for kind 0 " <text> <structure> <journal>".
VELTA_PROCEDURE(TestQuilmarRoutines, f_RunPicker_,
                int32_t(int32_t kind, int32_t structure, int32_t journal, uint16_t from, uint16_t to, char* out,
                        uint32_t size));

}  // namespace velta::decl::test_quilmar_register_window

namespace velta::test_quilmar {

int32_t DriveRegister(int32_t key, int32_t journal, int32_t structure, const char* steps, char* out, uint32_t size);
int32_t RunPicker(int32_t kind, int32_t structure, int32_t journal, uint16_t from, uint16_t to, char* out,
                  uint32_t size);

}  // namespace velta::test_quilmar
