// "_ST_FCL": its procedure entries in the order the dictionary lists them.
#include "script_bindings/tables.h"

#include "estimates/exports.h"
#include "own_procedures.h"
#include "procedures/ludran.h"
#include "procedures/sarvin.h"
#include "script_bindings/binding.h"

namespace velta::brasko::bindings {
namespace {

namespace ludran = decl::ludran;
namespace sarvin = decl::sarvin;
namespace tervane = decl::tervane;

// Constants in the call text make one procedure serve several names. f_FinTbl_NavigateLC_ takes 1
// for the FTBL_C_ rows and 0 for the FTBL_L_ rows, then 0 for FIRST and 1 for NEXT, so FTBL_L_NEXT
// passes "a1, 0, 1". f_FinTbl_Navigate_ takes 0 or 1 for FIRST or NEXT in third place, and 1 in
// fourth place for the names ending in N. The three f_FclTbl_IsManualCNG procedures get 16 from
// the CLRCNG names, and 32 from FTBL_C_CNG and FTBL_C_CNGANL. The star falls on the argument
// listed as 12, as a4* in FTBL_GET_SM.
constexpr Row kRows[] = {
    Bind<"FKSH_SEL_KPKV", "13,9,10", 10, tervane::f_KshSelKPKforReport_>(),
    Bind<"FKSH_SEL_KPKV_EDT", "13,9,10,13", 10, tervane::f_KshSelKPKforReportEdt_>(),
    Bind<"FKSH_SEL_ORG", "", 10, tervane::f_KshSelOrgForReport_>(),
    Bind<"FKSH_SUM_SMANDCH", "7,4,4,10,13,13,4", 12, tervane::f_KshSumSmAndCh_>(),
    Bind<"FTBL_ADD_COL", "10", 10, sarvin::f_FclTbl_AddCol_>(),
    Bind<"FTBL_ADD_ROW", "10", 10, sarvin::f_FclTbl_AddRow_>(),
    Bind<"FTBL_ANL_CD", "10,12,10", 4, sarvin::f_FclTbl_Anl_Get_, "a1, a2*, a3, 0">(),
    Bind<"FTBL_ANL_ID", "10,10,10,10,10,10,10,10,10,10,10,10", 12, sarvin::f_FclTbl_Anl_GetId_,
         "a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, 0, 0", Load::Plain, &g_tableResult>(),
    Bind<"FTBL_ANL_NM", "10,12,10", 4, sarvin::f_FclTbl_Anl_Get_, "a1, a2*, a3, 1">(),
    Bind<"FTBL_A_ADD_ROW", "10,4,12", 10, sarvin::f_FclTbl_AddAnlRow_, "a1, a2, a3*, 0">(),
    Bind<"FTBL_A_DEL_ROW", "10,4,12,13", 5, sarvin::f_FclTbl_DelAnlRow_, "a1, a2, a3*, a4">(),
    Bind<"FTBL_A_FIRST", "10", 12, sarvin::f_FclTbl_Anl_First_, "", Load::Plain, &g_tableResult>(),
    Bind<"FTBL_A_NEXT", "", 12, sarvin::f_FclTbl_Anl_Next_, "", Load::Plain, &g_tableResult>(),
    Bind<"FTBL_COPY", "10,10,10,10,10,10", 10, sarvin::f_FinTbl_Copy_, "a1, a2, a3, a4, a5, a6, 0">(),
    Own<"FTBL_CREATE", "12,7,4,4,3,9", 10>("LUDRAN", "f_EditTableProperty_", &CreateTable),
    Bind<"FTBL_C_CLRCNG", "10", 10, sarvin::f_FclTbl_IsManualCNG_, "a1, 16">(),
    Bind<"FTBL_C_CLRCNGANL", "10,10,12", 10, sarvin::f_FclTbl_IsManualCNGAnl_, "a1, a2, a3*, 16">(),
    Bind<"FTBL_C_CLRCNGP", "10,10,10,12", 10, sarvin::f_FclTbl_IsManualCNGP_, "a1, a2, a3, a4*, 16">(),
    Bind<"FTBL_C_CNG", "10", 10, sarvin::f_FclTbl_IsManualCNG_, "a1, 32">(),
    Bind<"FTBL_C_CNGANL", "10,10,12", 10, sarvin::f_FclTbl_IsManualCNGAnl_, "a1, a2, a3*, 32">(),
    Bind<"FTBL_C_FIRST", "10", 10, sarvin::f_FinTbl_NavigateLC_, "a1, 1, 0">(),
    Bind<"FTBL_C_ISINP", "10", 10, sarvin::f_FclTbl_IsColInput_>(),
    Bind<"FTBL_C_NEXT", "10", 10, sarvin::f_FinTbl_NavigateLC_, "a1, 1, 1">(),
    Bind<"FTBL_C_NM", "10", 4, sarvin::f_FclTbl_GetColNm_>(),
    Bind<"FTBL_C_SUM", "10", 12, sarvin::f_FclTbl_SumOnCol_>(),
    Bind<"FTBL_C_TOT", "10", 12, sarvin::f_FclTbl_SumCols_>(),
    Bind<"FTBL_C_TP", "10", 4, sarvin::f_FclTbl_ColType_>(),
    Bind<"FTBL_DELETE", "10", 5, ludran::FTBL_DELETE_>(),
    Bind<"FTBL_DEL_COL", "10", 5, sarvin::f_FclTbl_DelCol_>(),
    Bind<"FTBL_DEL_ROW", "10", 5, sarvin::f_FclTbl_DelRow_>(),
    Bind<"FTBL_EDT_BEG", "10", 10, sarvin::f_FclTbl_TemplateEditBegin_>(),
    Bind<"FTBL_EDT_END", "10", 10, sarvin::f_FclTbl_TemplateEditEnd_>(),
    Bind<"FTBL_FILL_PARAMS", "10", 10, sarvin::f_Ftbl_FclFilling_>(),
    Bind<"FTBL_FIND", "10,10,10,10,10,10", 10, sarvin::f_FinTbl_Find_, "a1, a2, a3, a4, a5, a6, 0">(),
    Bind<"FTBL_FIRST", "10,10", 10, sarvin::f_FinTbl_Navigate_, "a1, a2, 0, 0">(),
    Bind<"FTBL_FIRSTN", "10,10", 10, sarvin::f_FinTbl_Navigate_, "a1, a2, 0, 1">(),
    Bind<"FTBL_GETLERCD", "", 10, sarvin::f_Ftbl_GetLast_ErrorCode_>(),
    Bind<"FTBL_GET_DATE", "10", 7, sarvin::f_FclTbl_Get_Date_>(),
    Bind<"FTBL_GET_NMR", "10", 4, sarvin::f_FclTbl_Get_Nmr_>(),
    Bind<"FTBL_GET_NOTE", "10", 4, sarvin::f_FclTbl_Get_Note_>(),
    Bind<"FTBL_GET_PDR", "10", 10, sarvin::f_FclTbl_Get_Pdr_>(),
    Bind<"FTBL_GET_PER", "10", 10, sarvin::f_FclTbl_Get_Per_>(),
    Bind<"FTBL_GET_QRT", "10", 10, sarvin::f_FclTbl_Get_Qrt_>(),
    Bind<"FTBL_GET_SM", "10,10,10,12", 12, sarvin::f_FclTbl_GetSm_, "a1, a2, a3, a4*">(),
    Bind<"FTBL_GET_SMCASH", "10,10,10,12", 12, sarvin::f_FclTbl_GetSmCash_, "a1, a2, a3, a4*">(),
    Bind<"FTBL_GET_STATUS", "10", 10, sarvin::f_FclTbl_Get_Status_>(),
    Bind<"FTBL_GET_YEAR", "10", 10, sarvin::f_FclTbl_Get_Year_>(),
    Bind<"FTBL_INI_ADDT", "10", 10, sarvin::f_FclTbl_AddTableToIni_, "a1, 0, 0">(),
    Bind<"FTBL_L_ANL", "10", 10, sarvin::f_FclTbl_GetLineAnl_>(),
    Bind<"FTBL_L_FIRST", "10", 10, sarvin::f_FinTbl_NavigateLC_, "a1, 0, 0">(),
    Bind<"FTBL_L_ISTOT", "10", 12, sarvin::f_FclTbl_IsLineTotal_>(),
    Bind<"FTBL_L_MUL", "10", 10, sarvin::f_FclTbl_GetLineMul_>(),
    Bind<"FTBL_L_NEXT", "10", 10, sarvin::f_FinTbl_NavigateLC_, "a1, 0, 1">(),
    Bind<"FTBL_L_NM", "10", 4, sarvin::f_FclTbl_GetLineNm_>(),
    Bind<"FTBL_L_SCH", "10,10", 10, sarvin::f_FclTbl_GetLineSch_, "a1, a2, 1">(),
    Bind<"FTBL_L_SUM", "10", 12, sarvin::f_FclTbl_SumOnLine_>(),
    Bind<"FTBL_L_TOT", "10", 12, sarvin::f_FclTbl_SumLines_>(),
    Bind<"FTBL_L_TYP", "10", 10, sarvin::f_FclTbl_GetLineTyp_>(),
    Bind<"FTBL_NEXT", "10,10", 10, sarvin::f_FinTbl_Navigate_, "a1, a2, 1, 0">(),
    Bind<"FTBL_NEXTN", "10,10", 10, sarvin::f_FinTbl_Navigate_, "a1, a2, 1, 1">(),
    Bind<"FTBL_PREPARE", "", 10, sarvin::f_FclTbl_ClearAllTableCache_>(),
    Bind<"FTBL_RUN", "10", 10, sarvin::f_FclTbl_Run_>(),
    Bind<"FTBL_SEL_JRN", "10", 10, sarvin::f_FinTbl_SelJrn_>(),
    Bind<"FTBL_SEL_JRN_RT", "10", 10, sarvin::f_FinTbl_SelJrn2_>(),
    Bind<"FTBL_SETMODULE", "10", 5, sarvin::f_SetModule_>(),
    Bind<"FTBL_SET_DATE", "10", 5, sarvin::f_FclTbl_Set_Date_>(),
    Bind<"FTBL_SET_NOTE", "10", 5, sarvin::f_FclTbl_Set_Note_>(),
    Bind<"FTBL_SET_SM", "10,10,12,10", 5, sarvin::f_FclTbl_SetSm_, "a1, a2, a3*, a4">(),
    Bind<"FTBL_SET_SMX", "10,10,10,12,10", 5, sarvin::f_FclTbl_SetSmX_, "a1, a2, a3, a4*, a5">(),
};

}  // namespace

// Returns a view of static rows that lead to several modules: the FKSH_ names go to tervane,
// FTBL_DELETE to ludran, and the other Bind rows to sarvin. FTBL_CREATE runs this module's
// CreateTable, although its row carries the LUDRAN name f_EditTableProperty_. FTBL_ANL_ID,
// FTBL_A_FIRST and FTBL_A_NEXT name one g_tableResult, so their results share storage. FTBL_ANL_ID
// passes its twelve arguments and two zeros; FTBL_COPY and FTBL_FIND add one zero to their six.
// FTBL_SEL_JRN and FTBL_SEL_JRN_RT look alike but call two separate procedures.
std::span<const Row> FinancialTableBindings() { return kRows; }

}  // namespace velta::brasko::bindings
