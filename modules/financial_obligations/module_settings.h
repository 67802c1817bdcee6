// Brasko's document settings and its own ObligationCargo, read by the editor and reloaded at the
// start of every editor run and after every save.
#pragma once

#include "document_settings.h"
#include "obligation_cargo.h"

namespace velta::brasko {

extern obligations::DocumentSettings g_settings;
extern obligations::ObligationCargo g_cargo;

// Exported: 0 for a null record, else the loader's answer.
int s_LoadBAcCargoFinOb_(obligations::ObligationCargo* cargo, int32_t unused);

}  // namespace velta::brasko
