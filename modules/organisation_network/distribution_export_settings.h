// The export settings of distributions, form "KSH\wKshDstrExNst": the code page, the recipient's
// bank, the level rule, the district treasury and the signature set.
#pragma once

#include <cstdint>

namespace velta::network {

// The form's handler; always 0.
int KshDistrExportSetProc(int event, intptr_t argument);
// Runs the form; true when the user confirmed it.
bool RunDistrExportSettings();

}  // namespace velta::network
