// The budget windows' look-ups behind their header: a journal's and a responsibility centre's code and
// name, through the host's look-up procedures.
#pragma once

#include <cstdint>

#include "field_holders.h"

namespace velta::budget {

// The characters of a code the look-up reads: a window's header reads 20, the header card's result 50.
enum class LookupCodeWidth : int32_t { kHeader = 20, kCard = 50 };

// A new budget's journal (PORVEK6 `s_JR_ReadD_` over the budget document kind), its code at the
// header's width.
void LookupJournal(int16_t journal, FieldHolder& code, FieldHolder& name);
// A responsibility centre (RUMBEL `f_GetDogOtv_`), its code read at that width.
void LookupCentre(int16_t centre, LookupCodeWidth width, FieldHolder& code, FieldHolder& name);

}  // namespace velta::budget
