// "_ST_CLC": its procedure entries in the order the dictionary lists them.
#include "script_bindings/tables.h"

#include "procedures/umbrek.h"
#include "script_bindings/binding.h"

namespace velta::brasko::bindings {
namespace {

namespace umbrek = decl::umbrek;

// The call text need not keep the script's argument order. MAT_EXP_QT passes a9 before a8, so the
// eighth parameter of f_SalMatExpQt_ gets the script's ninth argument; SAL_EXP_QT fills the same
// ten parameters from seven arguments and three zeros, its final 0 standing where MAT_EXP_QT has
// 1. GET_ARCPLNSUM and GET_DATPLNSUM put a1 first or second and 0 in the other place. In the
// GET_BASE and GET_BOBJ pairs the last constant is 0 for FIRST and 1 for NEXT.
constexpr Row kRows[] = {
    Bind<"CALC_BASE_VAL", "10", 10, umbrek::f_CalcBaseVal_>(),
    Bind<"CALC_OBJ_QNT", "10", 10, umbrek::f_CalcObjQnt_>(),
    Bind<"CALC_ST_SUM", "10", 12, umbrek::f_CalcStSum_>(),
    Bind<"GET_ARCPLNSUM", "10,10,10", 12, umbrek::f_GetArcPlnSum_, "a1, 0, a2, a3">(),
    Bind<"GET_BASE_DAT", "10", 7, umbrek::f_Base_GetDat_>(),
    Bind<"GET_BASE_FIRST", "10,10", 10, umbrek::f_Base_Navigate_, "a1, a2, 0">(),
    Bind<"GET_BASE_ID", "10", 10, umbrek::f_Base_ID_>(),
    Bind<"GET_BASE_NEXT", "10,10", 10, umbrek::f_Base_Navigate_, "a1, a2, 1">(),
    Bind<"GET_BASE_PER", "10", 10, umbrek::f_Base_GetDatPer_>(),
    Bind<"GET_BASE_TOTAL", "10", 10, umbrek::f_GetBaseTotal_>(),
    Bind<"GET_BOBJ_FIRST", "10", 10, umbrek::f_Base_NavigateObj_, "a1, 0">(),
    Bind<"GET_BOBJ_NEXT", "10", 10, umbrek::f_Base_NavigateObj_, "a1, 1">(),
    Bind<"GET_DATPLNSUM", "10,10,10", 12, umbrek::f_GetArcPlnSum_, "0, a1, a2, a3">(),
    Bind<"GET_PAY_SUM", "10", 12, umbrek::f_PaySum_>(),
    Bind<"GET_PAY_SUM_VO", "10", 10, umbrek::f_PaySumVO_>(),
    Bind<"MAT_BALANCE", "10", 12, umbrek::f_MatBalance_>(),
    Bind<"MAT_EXP", "10", 10, umbrek::f_MatExp_>(),
    Bind<"MAT_EXPEX", "10", 10, umbrek::f_MatExpEX_>(),
    Bind<"MAT_EXP_AMOUNT", "10", 10, umbrek::f_CalcMaExpAmount_>(),
    Bind<"MAT_EXP_QT", "10,10,10,10,10,10,10,10,10", 12, umbrek::f_SalMatExpQt_,
         "a1, a2, a3, a4, a5, a6, a7, a9, a8, 1">(),
    Bind<"SAL_EXP", "10", 10, umbrek::f_SalExp_>(),
    Bind<"SAL_EXP_ALL", "10,10,10,10,10,10", 10, umbrek::f_SalExpNew_, "a1, a2, a3, a4, a5, a6, 2">(),
    Bind<"SAL_EXP_NORM", "10,10,10,10,10,10", 10, umbrek::f_SalExpNew_, "a1, a2, a3, a4, a5, a6, 1">(),
    Bind<"SAL_EXP_QT", "10,10,10,10,10,10,10", 12, umbrek::f_SalMatExpQt_, "a1, a2, a3, a4, 0, a5, a6, a7, 0, 0">(),
    Bind<"SET_COLUMN", "10", 5, umbrek::f_SetColumn_>(),
    Bind<"WAST_EXP", "10", 10, umbrek::f_WastExp_>(),
};

}  // namespace

// The span takes its length from the array, so a new row needs no count changed; the rows are
// static and stay in place after the return.
std::span<const Row> CalculationBindings() { return kRows; }

}  // namespace velta::brasko::bindings
