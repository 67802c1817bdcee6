// The estimate-detail window "KSH\wKshDet" over the station's working rows of the estimate in the
// Tervane buffer: cells edited under their line's lock, marked rows saved after the save's checks.
#pragma once

#include <cstdint>
#include <vector>

#include "document_forms.h"
#include "velta/abi/fd.h"

namespace velta::estimates {

int KshDetProc(int event, intptr_t argument);
// The window's fields that its form shows: the total cells, the check box, the query choices.
std::vector<FdHead*> EstimateDetailEntries();

}  // namespace velta::estimates
