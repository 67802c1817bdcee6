// The budget windows' look-ups behind their header: a journal's and a responsibility centre's code and
// name, through the host's look-up procedures.
#pragma once

#include <cstdint>

#include "field_holders.h"

namespace velta::budget {

// A new budget's journal (PORVEK6 `s_JR_ReadD_` over the budget document kind).
void LookupJournal(int16_t journal, FieldHolder& code, FieldHolder& name);
// A responsibility centre (RUMBEL `f_GetDogOtv_`).
void LookupCentre(int16_t centre, FieldHolder& code, FieldHolder& name);

}  // namespace velta::budget
