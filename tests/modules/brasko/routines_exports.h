// The procedures of the test module TestObligationRoutines: the obligation library's routines that
// no exported procedure of Brasko reaches yet (their callers come with the bank-documents page).
#pragma once

#include <cstdint>

#include "obligation_cargo.h"
#include "velta/abi/fd.h"
#include "velta/proc.h"

namespace velta::decl::test_obligation_routines {

VELTA_PROCEDURE(TestObligationRoutines, f_LoadSettings_, int(obligations::ObligationCargo* cargo));
VELTA_PROCEDURE(TestObligationRoutines, f_SaveSettings_, int());
// The module's own cargo, as the editor reads it.
VELTA_PROCEDURE(TestObligationRoutines, f_Cargo_, obligations::ObligationCargo*());
VELTA_PROCEDURE(TestObligationRoutines, f_SettingFields_, MeroFD* const*());
VELTA_PROCEDURE(TestObligationRoutines, f_UpdRfoSm_, void(int32_t payment));
// Lines of these KEKV records and sums (6 decimals) into TRubFKEK, then the group sums; each line's
// group sum lands in groupSums in the order of the KEKV records. The number of lines read back.
// PostRfoDocuments on RubFin with the current obligation and the marked ones (mark set 1705), to
// post (1) or unpost (0); the RubFin_Rcd current afterwards.
VELTA_PROCEDURE(TestObligationRoutines, f_PostRfo_,
                int32_t(int32_t current, const int32_t* marked, int count, uint8_t direction));
// An undo record of state for a list record whose RUBFIN_MB is 9, the record deleted first when
// gone; undo (redo 0) or redo. The record's mark lands in mark (0xFF when gone); the undo's answer.
VELTA_PROCEDURE(TestObligationRoutines, f_UndoMark_, int(uint8_t state, uint8_t redo, uint8_t gone, uint8_t* mark));
VELTA_PROCEDURE(TestObligationRoutines, f_ScrkSums_,
                int(const int32_t* kekv, const int64_t* sums, int count, int64_t* groupSums));
// The payment links; CheckSumAfterConnect reads the pair from BnkDoc_Rcd and RubFin_Rcd, set first.
VELTA_PROCEDURE(TestObligationRoutines, f_IsBnkInGrp_, uint8_t(int32_t payment));
VELTA_PROCEDURE(TestObligationRoutines, f_IsBnkInOtherGrp_, uint8_t(int32_t payment, int32_t obligation));
VELTA_PROCEDURE(TestObligationRoutines, f_DelRfoGrp_, bool(int32_t payment, int32_t obligation));
VELTA_PROCEDURE(TestObligationRoutines, f_UpdBnkDocSPay_, bool(int32_t payment, int32_t obligation, uint8_t sign));
VELTA_PROCEDURE(TestObligationRoutines, f_UpdBnkDocAnl_, bool(int32_t payment, int32_t obligation, uint8_t sign));
// The routines that take an amount field, with an amount of *amount (6 decimals), or without one
// when amount is null.
VELTA_PROCEDURE(TestObligationRoutines, f_InsBnkDocAnl_,
                bool(int32_t payment, int32_t obligation, const int64_t* amount));
VELTA_PROCEDURE(TestObligationRoutines, f_InsBnkDocSPay_,
                bool(int32_t payment, int32_t obligation, const int64_t* amount));
VELTA_PROCEDURE(TestObligationRoutines, f_InsRfoGrpSPay_,
                bool(int32_t payment, int32_t obligation, const int64_t* amount));
VELTA_PROCEDURE(TestObligationRoutines, f_InsRfoGrpAnl_,
                bool(int32_t payment, int32_t obligation, const int64_t* amount));
VELTA_PROCEDURE(TestObligationRoutines, f_CopyBnkDocSPayToGrp_, bool(int32_t payment, int32_t obligation));
VELTA_PROCEDURE(TestObligationRoutines, f_CopyBnkDocAnlToGrp_, bool(int32_t payment, int32_t obligation));
// ReadBnkDocLnks: its answer, and the link columns it read into kind and linked.
VELTA_PROCEDURE(TestObligationRoutines, f_ReadBnkDocLnks_, uint8_t(int32_t payment, int16_t* kind, int32_t* linked));
VELTA_PROCEDURE(TestObligationRoutines, f_SetBnkDocLnks_, bool(int32_t payment, int32_t linked, int16_t kind));
VELTA_PROCEDURE(TestObligationRoutines, f_DeleteFDocSPay_, bool(int16_t kind, int32_t document, int32_t article));
VELTA_PROCEDURE(TestObligationRoutines, f_CountBnkDocAnl_, int32_t(int32_t payment));
VELTA_PROCEDURE(TestObligationRoutines, f_CheckSumAfterConnect_, uint8_t(int32_t payment, int32_t obligation));
VELTA_PROCEDURE(TestObligationRoutines, f_UpdateRfoGrpEdit_, void(int32_t payment, int32_t obligation, int32_t phase));
VELTA_PROCEDURE(TestObligationRoutines, f_CreateRubFinLnk_, void(int32_t payment, int32_t obligation));
VELTA_PROCEDURE(TestObligationRoutines, f_FindBnkJournal_,
                int16_t(uint8_t process, int16_t docCode, int16_t organisation, int16_t preferred));

}  // namespace velta::decl::test_obligation_routines
