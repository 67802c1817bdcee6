// "_DOG_BUD": its procedure entries in the order the dictionary lists them.
#include "script_bindings/tables.h"

#include "procedures/tirnak.h"
#include "script_bindings/binding.h"

namespace velta::brasko::bindings {
namespace {

namespace tirnak = decl::tirnak;

// These rows are direct: each script name is the procedure's name without its final underscore,
// and no procedure serves two names. GETDOG_IDANL alone goes further and names g_contractResult;
// its empty call text is there because template arguments are positional and the load mode and
// result come after it. Other rows with 12 after the argument list, such as GETDOG_SUM, name no
// result storage.
constexpr Row kRows[] = {
    Bind<"DogBOBidType_GetPercent", "10", 12, tirnak::DogBOBidType_GetPercent_>(),
    Bind<"DogBOBidType_GetSum", "10", 12, tirnak::DogBOBidType_GetSum_>(),
    Bind<"DogBObject_GetActiveLandRate", "10", 10, tirnak::DogBObject_GetActiveLandRate_>(),
    Bind<"DogBObject_GetActivePercent", "10", 12, tirnak::DogBObject_GetActivePercent_>(),
    Bind<"DogBObject_GetBidType", "10", 10, tirnak::DogBObject_GetBidType_>(),
    Bind<"DogBObject_GetPurpose", "10", 4, tirnak::DogBObject_GetPurpose_>(),
    Bind<"DogBObject_GetSquare", "10", 12, tirnak::DogBObject_GetSquare_>(),
    Bind<"DogBOPurpose_GetType", "10", 10, tirnak::DogBOPurpose_GetType_>(),
    Bind<"DOGGRP_LoadAnl", "10", 10, tirnak::DOGGRP_LoadAnl_>(),
    Bind<"DogLandRate_GetSum", "10", 12, tirnak::DogLandRate_GetSum_>(),
    Bind<"DOGOP_CloseTmpBase", "", 10, tirnak::DOGOP_CloseTmpBase_>(),
    Bind<"DOGOP_LoadSpec", "10", 10, tirnak::DOGOP_LoadSpec_>(),
    Bind<"DOGOP_OpenTmpBase", "10", 10, tirnak::DOGOP_OpenTmpBase_>(),
    Bind<"DOGOP_OPL_SETBASE", "10", 5, tirnak::DOGOP_OPL_SETBASE_>(),
    Bind<"DOGOP_SaveSpec", "10", 10, tirnak::DOGOP_SaveSpec_>(),
    Bind<"DogRateIndex_GetValue", "10", 12, tirnak::DogRateIndex_GetValue_>(),
    Bind<"DOG_KAG_FIRST", "4", 10, tirnak::DOG_KAG_FIRST_>(),
    Bind<"DOG_KAG_NEXT", "", 10, tirnak::DOG_KAG_NEXT_>(),
    Bind<"DOG_KRT_SAVE", "10", 5, tirnak::DOG_KRT_SAVE_>(),
    Bind<"DOG_SAVEKRPBYDOG", "10", 5, tirnak::DOG_SAVEKRPBYDOG_>(),
    Bind<"DOG_SELECT", "10", 10, tirnak::DOG_SELECT_>(),
    Bind<"DOG_SELECT_ADV", "10,6", 10, tirnak::DOG_SELECT_ADV_>(),
    Bind<"GETDOG_ANLKRT", "10", 10, tirnak::GETDOG_ANLKRT_>(),
    Bind<"GETDOG_CMT", "10", 4, tirnak::GETDOG_CMT_>(),
    Bind<"GETDOG_CO", "10", 4, tirnak::GETDOG_CO_>(),
    Bind<"GETDOG_COCD", "10", 4, tirnak::GETDOG_COCD_>(),
    Bind<"GETDOG_DAT", "10", 7, tirnak::GETDOG_DAT_>(),
    Bind<"GETDOG_DATBEG", "10", 7, tirnak::GETDOG_DATBEG_>(),
    Bind<"GETDOG_DATEND", "10", 7, tirnak::GETDOG_DATEND_>(),
    Bind<"GETDOG_EXTNMR", "10", 4, tirnak::GETDOG_EXTNMR_>(),
    Bind<"GETDOG_ID", "10", 10, tirnak::GETDOG_ID_>(),
    Bind<"GETDOG_IDANL", "10", 12, tirnak::GETDOG_IDANL_, "", Load::Plain, &g_contractResult>(),
    Bind<"GETDOG_JRN", "10", 10, tirnak::GETDOG_JRN_>(),
    Bind<"GETDOG_NMR", "10", 4, tirnak::GETDOG_NMR_>(),
    Bind<"GETDOG_OBJ", "10", 10, tirnak::GETDOG_OBJ_>(),
    Bind<"GETDOG_PRD", "10", 10, tirnak::GETDOG_PRD_>(),
    Bind<"GETDOG_PTNCD", "10", 4, tirnak::GETDOG_PTNCD_>(),
    Bind<"GETDOG_SALDO", "10", 12, tirnak::GETDOG_SALDO_>(),
    Bind<"GETDOG_SALDOUSL", "10", 12, tirnak::GETDOG_SALDOUSL_>(),
    Bind<"GETDOG_SROK", "10", 7, tirnak::GETDOG_SROK_>(),
    Bind<"GETDOG_ST", "10", 10, tirnak::GETDOG_ST_>(),
    Bind<"GETDOG_SUM", "10", 12, tirnak::GETDOG_SUM_>(),
    Bind<"GETDOG_TYPE", "10", 10, tirnak::GETDOG_TYPE_>(),
    Bind<"GETDOG_VALCD", "10", 4, tirnak::GETDOG_VALCD_>(),
    Bind<"GETDOG_VID", "10", 10, tirnak::GETDOG_VID_>(),
    Bind<"LC_SUBS_SAVE", "10", 5, tirnak::LC_SUBS_SAVE_>(),
    Bind<"PUTDOGOP", "10", 5, tirnak::PUTDOGOP_>(),
    Bind<"PUTDOGOP_MEM_SPEC", "10", 5, tirnak::PUTDOGOP_MEM_SPEC_>(),
    Bind<"PUTDOGOP_SPEC", "10", 5, tirnak::PUTDOGOP_SPEC_>(),
    Bind<"PUTOPRF_VALUES", "10", 5, tirnak::PUTOPRF_VALUES_>(),
    Bind<"SETDOG_POS", "10", 5, tirnak::SETDOG_POS_>(),
    Bind<"SETOPRF_VALUES", "10", 5, tirnak::SETOPRF_VALUES_>(),
    Bind<"SETOPRIDCALC_VAL", "10", 5, tirnak::SETOPRIDCALC_VAL_>(),
    Bind<"SETOPRID_VAL", "10", 5, tirnak::SETOPRID_VAL_>(),
    Bind<"SETOPR_FIRST", "10", 5, tirnak::SETOPR_FIRST_>(),
    Bind<"SETOPR_NEXT", "", 5, tirnak::SETOPR_NEXT_>(),
};

}  // namespace

// The view covers the static array in its written order. That order ignores letter case and puts
// the underscore after the letters: DOGGRP_LoadAnl stands between DogBOPurpose_GetType and
// DogLandRate_GetSum, and SETOPRIDCALC_VAL comes before SETOPRID_VAL. A new name has to be placed
// by the same rule to keep the sequence. The walks differ in their arguments: DOG_KAG_FIRST and
// SETOPR_FIRST take one, while DOG_KAG_NEXT and SETOPR_NEXT take none, so a script cannot say
// which walk it continues.
std::span<const Row> ContractBindings() { return kRows; }

}  // namespace velta::brasko::bindings
