// The settings of obligation documents: the parameter block of the PrdDocUsr row (0, 35), read
// into the module's ObligationCargo at the start of every editor run.
#pragma once

#include "obligation_cargo.h"

namespace velta::brasko {

// The module's own copy, read by the editor.
extern obligations::ObligationCargo g_cargo;

// Fills the record from the settings row; 1 when the row exists, else 0.
int LoadPrdDocUsrCargo(obligations::ObligationCargo& cargo);
// Exported: 0 for a null record, else the loader's answer.
int s_LoadBAcCargoFinOb_(obligations::ObligationCargo* cargo, int32_t unused);

}  // namespace velta::brasko
