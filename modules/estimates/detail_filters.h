// The filter controls of the estimate-detail window: the KEKV, KPKV, organisation and KDB combos that
// restrict its rows to prmKshKEKV, prmKshKPKV, prmKshOrg and prmKshKDB (0 takes any).
#pragma once

#include <cstdint>

#include "velta/abi/forms.h"

namespace velta::estimates {

// The combos as the estimate's header asks: without KEKV the KEKV filter shows "0000" and is off,
// the KDB filter only for an estimate by funds or by KDB.
void AttachFilterCombos(MeroBFrame* frame);
bool IsFilterControl(intptr_t control);
// The combo shows its chosen record anew.
void ShowFilter(intptr_t control);

}  // namespace velta::estimates
