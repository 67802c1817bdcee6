// The estimate module's ten dictionaries; start-up links _KSHKEEP, _KSH_IMP and _KSH_PRW for the
// script and report language, in this order.
#pragma once

#include "velta/abi/fd.h"

namespace velta::estimates {

extern PIC* const g_linkedDictionaries[];

// The universal-import layouts, which the module fills from the import's memory and does not link.
PIC* EstimateLayoutDictionary();  // _KSHSIMP
PIC* ChangeLayoutDictionary();    // _KSHCIMP

}  // namespace velta::estimates
