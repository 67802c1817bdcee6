// "_ST_OSB": its procedure entries in the order the dictionary lists them.
#include "script_bindings/tables.h"

#include "procedures/tolmar.h"
#include "script_bindings/binding.h"

namespace velta::brasko::bindings {
namespace {

namespace tolmar = decl::tolmar;

// Several script names share one procedure, and the fixed numbers in the pattern tell them apart.
// f_GetCalcData_ takes eight values. BALANCE_DT sends "a1, 0, 0, 0, 0, a2, 0, 0", and BALANCE_KT
// differs from it only by a 1 in fifth place. The _ANL rows add a2* in third place, the _C rows
// put their last argument in eighth place, and the _A_C rows do both. The TURN rows also fill the
// seventh place, which the BALANCE rows hold at 0. The order may change on the way: TURN_ANL sends
// the script's a3 second and its a2 third.
constexpr Row kRows[] = {
    Bind<"ACC_ANL_CDFST", "10,10,10,10,10,10,10,10,10,10,10,10", 12, tolmar::f_AccAnlCdFirst_,
         "a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, 0", Load::Plain, &g_accountResult>(),
    Bind<"ACC_ANL_CDLVL", "10", 10, tolmar::f_AccAnlCdLvl_>(),
    Bind<"ACC_ANL_CDNEXT", "", 12, tolmar::f_AccAnlCdNext_, "", Load::Plain, &g_accountResult>(),
    Bind<"ACC_ANL_FIRST", "10", 12, tolmar::f_AccAnlFirst_, "a1, 0", Load::Plain, &g_accountResult>(),
    Bind<"ACC_ANL_LFIRST", "10,10", 12, tolmar::f_AccAnlFirst_, "", Load::Plain, &g_accountResult>(),
    Bind<"ACC_ANL_LPF", "10,10", 12, tolmar::f_AccAnlFirstL_, "a1, a2, 0", Load::Plain, &g_accountResult>(),
    Bind<"ACC_ANL_LPLF", "10,10,10", 12, tolmar::f_AccAnlFirstL_, "", Load::Plain, &g_accountResult>(),
    Bind<"ACC_ANL_LPN", "10", 12, tolmar::f_AccAnlNextL_, "", Load::Plain, &g_accountResult>(),
    Bind<"ACC_ANL_NEXT", "", 12, tolmar::f_AccAnlNext_, "", Load::Plain, &g_accountResult>(),
    Bind<"ACC_BSLD_DT", "10,12", 12, tolmar::f_AccGetData_, "a1, a2*, 0, 0, 0">(),
    Bind<"ACC_BSLD_KT", "10,12", 12, tolmar::f_AccGetData_, "a1, a2*, 0, 1, 0">(),
    Bind<"ACC_ESLD_DT", "10,12", 12, tolmar::f_AccGetData_, "a1, a2*, 0, 0, 1">(),
    Bind<"ACC_ESLD_KT", "10,12", 12, tolmar::f_AccGetData_, "a1, a2*, 0, 1, 1">(),
    Bind<"ACC_TURN_DT", "10,12,10", 12, tolmar::f_AccGetData_, "a1, a2*, a3, 0, 2">(),
    Bind<"ACC_TURN_KT", "10,12,10", 12, tolmar::f_AccGetData_, "a1, a2*, a3, 1, 2">(),
    Bind<"ACC_CALC", "10,10,10", 10, tolmar::f_AccCalc_, "a1, a2, a3, 0, 0, 0, B20">(),
    Bind<"ACC_CALC_BAS", "10,10,10,12,10", 10, tolmar::f_AccCalc_, "a1, a2, a3, a4*, 0, a5, B21">(),
    Bind<"ACC_CALC_X", "10,10,10,12,10", 10, tolmar::f_AccCalc_, "a1, a2, a3, a4*, 0, a5, 0">(),
    Bind<"ACC_COR_FIRST", "10,12", 10, tolmar::f_AccSchFirst_, "a1, a2*">(),
    Bind<"ACC_COR_NEXT", "10,12", 10, tolmar::f_AccSchNext_, "a1, a2*">(),
    Bind<"BALANCE_ERROR", "", 10, tolmar::f_BalanceError_>(),
    Bind<"GET_DATE_BEGIN", "10", 7, tolmar::f_GetDateBegin_>(),
    Bind<"GET_DATE_VBL", "10", 7, tolmar::f_GetDateVbl_>(),
    Bind<"BALANCE_DT", "10,10", 12, tolmar::f_GetCalcData_, "a1, 0, 0, 0, 0, a2, 0, 0">(),
    Bind<"BALANCE_DT_ANL", "10,12,10", 12, tolmar::f_GetCalcData_, "a1, 0, a2*, 0, 0, a3, 0, 0">(),
    Bind<"BALANCE_DT_A_C", "10,12,10,10", 12, tolmar::f_GetCalcData_, "a1, 0, a2*, 0, 0, a3, 0, a4">(),
    Bind<"BALANCE_DT_C", "10,10,10", 12, tolmar::f_GetCalcData_, "a1, 0, 0, 0, 0, a2, 0, a3">(),
    Bind<"BALANCE_KT", "10,10", 12, tolmar::f_GetCalcData_, "a1, 0, 0, 0, 1, a2, 0, 0">(),
    Bind<"BALANCE_KT_ANL", "10,12,10", 12, tolmar::f_GetCalcData_, "a1, 0, a2*, 0, 1, a3, 0, 0">(),
    Bind<"BALANCE_KT_A_C", "10,12,10,10", 12, tolmar::f_GetCalcData_, "a1, 0, a2*, 0, 1, a3, 0, a4">(),
    Bind<"BALANCE_KT_C", "10,10,10", 12, tolmar::f_GetCalcData_, "a1, 0, 0, 0, 1, a2, 0, a3">(),
    Bind<"TURN", "10,10,10,10", 12, tolmar::f_GetCalcData_, "a1, a2, 0, 0, 0, a3, a4, 0">(),
    Bind<"TURN_ANL", "10,12,10,12,10,10", 12, tolmar::f_GetCalcData_, "a1, a3, a2*, a4*, 0, a5, a6, 0">(),
    Bind<"TURN_A_C", "10,12,10,12,10,10,10", 12, tolmar::f_GetCalcData_, "a1, a3, a2*, a4*, 0, a5, a6, a7">(),
    Bind<"TURN_C", "10,10,10,10,10", 12, tolmar::f_GetCalcData_, "a1, a2, 0, 0, 0, a3, a4, a5">(),
    Bind<"TURN_DT", "10,10,10", 12, tolmar::f_GetCalcData_, "a1, 0, 0, 0, 0, a2, a3, 0">(),
    Bind<"TURN_DT_ANL", "10,12,10,10", 12, tolmar::f_GetCalcData_, "a1, 0, a2*, 0, 0, a3, a4, 0">(),
    Bind<"TURN_DT_A_C", "10,12,10,10,10", 12, tolmar::f_GetCalcData_, "a1, 0, a2*, 0, 0, a3, a4, a5">(),
    Bind<"TURN_DT_C", "10,10,10,10", 12, tolmar::f_GetCalcData_, "a1, 0, 0, 0, 0, a2, a3, a4">(),
    Bind<"TURN_KT", "10,10,10", 12, tolmar::f_GetCalcData_, "a1, 0, 0, 0, 1, a2, a3, 0">(),
    Bind<"TURN_KT_ANL", "10,12,10,10", 12, tolmar::f_GetCalcData_, "a1, 0, a2*, 0, 1, a3, a4, 0">(),
    Bind<"TURN_KT_A_C", "10,12,10,10,10", 12, tolmar::f_GetCalcData_, "a1, 0, a2*, 0, 1, a3, a4, a5">(),
    Bind<"TURN_KT_C", "10,10,10,10", 12, tolmar::f_GetCalcData_, "a1, 0, 0, 0, 1, a2, a3, a4">(),
};

}  // namespace

// The span views the constant table and copies nothing, so it stays valid for the whole run. Its
// rows are not sorted by name (ACC_TURN_KT stands before ACC_CALC), so a binary search by name
// would miss entries. For f_AccGetData_ the last two pattern values select the figure: the fourth
// is 0 for _DT and 1 for _KT, the fifth is 0 for ACC_BSLD, 1 for ACC_ESLD and 2 for ACC_TURN.
// ACC_ESLD_KT therefore ends in "1, 1". In this table a star marks exactly the arguments declared
// as 12, so signature and pattern must be edited together.
std::span<const Row> LedgerReportBindings() { return kRows; }

}  // namespace velta::brasko::bindings
