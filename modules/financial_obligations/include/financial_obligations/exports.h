// The procedures of Brasko, the register of financial obligations, that the host and the other
// modules call by name, in the order of its export list.
#pragma once

#include <cstdint>

#include "obligation_cargo.h"
#include "velta/abi/fd.h"
#include "velta/proc.h"

namespace velta::decl::brasko {

// A new obligation under a legal commitment; `newRcd` (or null) receives the RubFin_Rcd current
// after the run. 0 unchanged, 1 changed, 2 changed with its postings.
VELTA_PROCEDURE(Brasko, f_RubFinInsDoc_,
                int(int32_t commitment, uint8_t analyticsType, int32_t* newRcd, TableDescr* callerData));
// Mode 0 view, 1 edit, 2 copy; answers as f_RubFinInsDoc_.
VELTA_PROCEDURE(Brasko, f_RubFinEdtDoc_,
                int(int32_t obligation, int32_t defaultCounterparty, uint8_t mode, TableDescr* callerData));
// Locate 0: find the obligation by its id; 1: the current RubFin record. 1 deleted, 0 not.
VELTA_PROCEDURE(Brasko, f_RubFinDelDoc_, int(int32_t obligation, uint8_t locate));
VELTA_PROCEDURE(Brasko, f_RubFinSelDoc_,
                int32_t(int32_t document, int32_t counterparty, uint8_t account, uint16_t minimumDate));
VELTA_PROCEDURE(Brasko, f_RubFinSelDocEx_, int32_t());
VELTA_PROCEDURE(Brasko, f_CreateRubFinLnk_, void(int32_t payment, int32_t obligation));
// Both 4-byte flag sets hold bit 0 and the bits the flags select.
VELTA_PROCEDURE(Brasko, f_Fin_StdRes_Init_, void(uint32_t* first, uint32_t* second, uint16_t flags));
// 1 when the settings row exists; 0 without it or for a null record.
VELTA_PROCEDURE(Brasko, s_LoadBAcCargoFinOb_, int(obligations::ObligationCargo* cargo, int32_t unused));
VELTA_PROCEDURE(Brasko, f_IsBnkInGrp_, uint8_t(int32_t payment));
VELTA_PROCEDURE(Brasko, f_UpdateRfoGrpEdit_, void(int32_t payment, int32_t obligation, int32_t phase));
VELTA_PROCEDURE(Brasko, f_LoadTRubFKEK_, void());
VELTA_PROCEDURE(Brasko, f_ReloadRfoAnl_, void());
VELTA_PROCEDURE(Brasko, f_SetBnkDocLst_, void());
VELTA_PROCEDURE(Brasko, f_SaveFinPrwExt_, void());

}  // namespace velta::decl::brasko
