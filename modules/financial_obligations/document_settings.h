// The settings of obligation documents: the parameter block of the PrdDocUsr row (0, 35), read
// into the module's ObligationCargo at the start of every editor run.
#pragma once

#include "obligation_cargo.h"
#include "velta/abi/fd.h"

namespace velta::brasko {

// The module's own copy, read by the editor.
extern obligations::ObligationCargo g_cargo;

// Fills the record from the settings row; 1 when the row exists, else 0.
int LoadPrdDocUsrCargo(obligations::ObligationCargo& cargo);
// Writes the settings back into the row, each field only when this module changed it since its
// last load, so one user's choice does not revert another's; then refreshes the module's record.
int SavePrdDocUsr();
// The setting fields, null-terminated; the settings dialog and the script language find them by name.
MeroFD* const* SettingFields();
// Exported: 0 for a null record, else the loader's answer.
int s_LoadBAcCargoFinOb_(obligations::ObligationCargo* cargo, int32_t unused);

}  // namespace velta::brasko
