// The estimate-detail window "KSH\wKshDet" over the station's working rows of the estimate in the
// Tervane buffer: cells edited under their line's lock, marked rows saved after the save's checks.
#pragma once

#include <cstdint>

#include "document_forms.h"

namespace velta::estimates {

int KshDetProc(int event, intptr_t argument);

}  // namespace velta::estimates
