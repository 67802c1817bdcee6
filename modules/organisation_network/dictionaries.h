// Molvex's dictionaries, linked at start-up in this order: _KSH_TBL, _KSH_IMP, _KSH_SPR, _KSHKEEP,
// _SYSKBK, _STE_BAS, _KSH_PRW, _SKLKRT, _SKLN, _SKLOU, _SSUFLD, then the import layout _KSHFIMP.
#pragma once

#include "velta/abi/fd.h"

namespace velta::network {

extern PIC* const g_linkedDictionaries[];
// The universal import's layout (_KSHFIMP).
PIC* ImportLayoutDictionary();

}  // namespace velta::network
