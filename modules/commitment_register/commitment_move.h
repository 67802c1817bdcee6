// Moving legal commitments to another register day of the same accounting object, named by its
// date and number: the commitment, its KEKV lines, its financial commitments and the unposted
// payment orders that pay them.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::ardelin {

// Moves the commitment to the register (orgUnit, date, number). With `lookUp` the register is
// found first and its id and year kept for the later calls of the same command. False when the
// register does not exist (after its message): the command stops there.
bool MoveRubRecToRegister(int32_t commitment, int16_t orgUnit, uint16_t date, int32_t number, bool lookUp);
// Command 995 of the register form: asks the target date and number ("FIN\wRubDtSel") and moves
// the commitments marked in `markSet` of the form's rows (the current one when none is marked).
// False when the prompt was left: then the rows were not touched.
bool MoveRubRecCommand(TableDescr* rows, uint32_t markSet);

}  // namespace velta::ardelin
