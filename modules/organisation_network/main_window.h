// The module's main window "FIN\wMOLVEX": the run around it, with the state kept between runs, and
// its event procedure.
#pragma once

#include <cstdint>

namespace velta::network {

// Runs the window when the finance environment is set up; 1 always.
int RunKshOrgNet();
int MolvexMainProc(int event, intptr_t argument);
// Tervane's refresh of the organisation grid for the site it chose; the window library's answer, 0
// while the window is not open.
int RefreshDsrOrg(int32_t site);

}  // namespace velta::network
