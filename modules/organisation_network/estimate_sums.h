// The estimate of the year by parameters, which the obligation editors ask before they save.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::network {

// The main or original plan's estimate and change rows of the year for the KPKV, KEKV, net code,
// fund and KDB: annual figures in mode 1, else the months up to the date's, with the certificates
// dated up to the date. Answers the module's one field "fSum", which keeps the sum until the next
// call; `found` becomes 1 when the year's estimate exists, `findKekb` receives the sum of the
// groups' short-KEKV flags.
MeroFD* KshSumYearOnParams(uint16_t* date, const char* kpkv, const char* kekv, int32_t* netCode, uint8_t* fund,
                           uint8_t* mode, uint8_t* found, uint8_t* findKekb, const char* kdb);

}  // namespace velta::network
