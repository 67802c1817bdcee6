// "_FIN_ENT": its procedure entries in the order the dictionary lists them.
#include "script_bindings/tables.h"

#include "own_procedures.h"
#include "procedures/weskaf.h"
#include "procedures/weskan.h"
#include "script_bindings/binding.h"

namespace velta::brasko::bindings {
namespace {

namespace weskaf = decl::weskaf;
namespace weskan = decl::weskan;

// A closing R or T in the call text goes with the result storage named at the end of the row. Each
// R row has 12 after its argument list and names g_taxSum; each T row has 4 there and names
// g_item, or g_partnerName for GETFLOWPTNNM. Load is chosen row by row, not by module or pair:
// FS_SHFIRST uses ByDescriptor and FS_SHNEXT Plain, though both call weskaf. Where a later
// template argument is needed but there is no call text, as in FS_BNKDELSH, an empty string holds
// its place.
constexpr Row kRows[] = {
    Bind<"FIN_GET_IFEKR", "10,10", 12, weskan::f_FinGetRspIF_EKR_, "a1, a2, R", Load::Plain, &g_taxSum>(),
    Bind<"FIN_SETACCSUM", "10", 5, weskan::f_SetAccSum_>(),
    Bind<"FIN_SETNAKSUM", "10", 5, weskan::f_SetNakSum_>(),
    Bind<"GETFLOWPTNNM", "10", 4, weskan::f_GetFlowPtnNm_, "a1, T", Load::Plain, &g_partnerName>(),
    Bind<"GETKRS", "10,10,10,10", 12, weskan::f_GetValSmDif_, "a1, a2, a3, a4, R", Load::Plain, &g_taxSum>(),
    Bind<"GETPTN_SMBAL_D", "10,10", 12, weskan::f_GetPtnSaldo_, "a1, a2, R", Load::Plain, &g_taxSum>(),
    Bind<"ACCPLT_ADD", "10", 10, weskan::ACCPLT_ADD_>(),
    Bind<"ACCPLT_CLOSEINS", "", 10, weskan::ACCPLT_CLOSEINS_>(),
    Bind<"ACCPLT_DELINV", "10", 5, weskan::ACCPLT_DELINV_>(),
    Bind<"ACCPLT_INITINS", "10", 10, weskan::ACCPLT_INITINS_>(),
    Bind<"ACCPLT_MAKEINV", "10,10,10,10,10,10,10,10,10,10,10,10", 10, weskan::ACCPLT_MAKEINV_,
         "a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11">(),
    Bind<"FIN_GETTAXSM", "10,10", 12, weskan::FIN_GETTAXSM_, "a1, a2, R", Load::Plain, &g_taxSum>(),
    Bind<"FIN_SETDOGSUM", "10", 5, weskan::FIN_SETDOGSUM_>(),
    Bind<"FIN_SETDOGSUMEX", "10", 5, weskan::FIN_SETDOGSUMEX_>(),
    Bind<"FIN_SETJRNSUM", "10", 5, weskan::FIN_SETJRNSUM_>(),
    Bind<"FIN_SETTAXSM", "10", 5, weskan::FIN_SETTAXSM_>(),
    Bind<"READ_BNKDOC", "10", 5, weskan::READ_BNKDOC_>(),
    Bind<"READ_CASHDOC", "10", 5, weskan::READ_CASHDOC_>(),
    Bind<"READ_FLOW", "10", 5, weskan::READ_FLOW_>(),
    Bind<"FS_BNKCODE", "10", 12, weskaf::f_GetSmBnkSPay_, "a1, R", Load::ByDescriptor, &g_taxSum>(),
    Bind<"FS_BNKDELSH", "10", 5, weskaf::f_DeleteBnkSPay_, "", Load::ByDescriptor>(),
    Bind<"FS_BNKFIRST", "", 4, weskaf::f_FirstBnkSPay_, "T", Load::ByDescriptor, &g_item>(),
    Bind<"FS_BNKGETSUM", "", 12, weskaf::f_GiveSmBnkSPay_, "R", Load::ByDescriptor, &g_taxSum>(),
    Bind<"FS_BNKNEXT", "", 4, weskaf::f_NextBnkSPay_, "T", Load::ByDescriptor, &g_item>(),
    Bind<"FS_BNKSETSUM", "10", 5, weskaf::f_SetSmBnkSPay_, "", Load::ByDescriptor>(),
    Bind<"FS_CASHCODE", "10", 12, weskaf::f_GetSmCashSPay_, "a1, R", Load::ByDescriptor, &g_taxSum>(),
    Bind<"FS_CASHDELSH", "10", 5, weskaf::f_DeleteCashSPay_, "", Load::ByDescriptor>(),
    Bind<"FS_CASHFIRST", "", 4, weskaf::f_FirstCashSPay_, "T", Load::ByDescriptor, &g_item>(),
    Bind<"FS_CASHGETSUM", "", 12, weskaf::f_GiveSmCashSPay_, "R", Load::ByDescriptor, &g_taxSum>(),
    Bind<"FS_CASHNEXT", "", 4, weskaf::f_NextCashSPay_, "T", Load::ByDescriptor, &g_item>(),
    Bind<"FS_CASHSETSUM", "10", 5, weskaf::f_SetSmCashSPay_, "", Load::ByDescriptor>(),
    Bind<"FS_EXPCODE", "10", 12, weskaf::f_GetSmItemExp_, "a1, R", Load::Plain, &g_taxSum>(),
    Bind<"FS_EXPDELSH", "10", 5, weskaf::f_DelItemExp_, "", Load::ByDescriptor>(),
    Bind<"FS_EXPFIRST", "", 4, weskaf::f_FirstItemExp_, "T", Load::Plain, &g_item>(),
    Bind<"FS_EXPGETSUM", "", 12, weskaf::f_GiveSmItemExp_, "R", Load::ByDescriptor, &g_taxSum>(),
    Bind<"FS_EXPNEXT", "", 4, weskaf::f_NextItemExp_, "T", Load::Plain, &g_item>(),
    Bind<"FS_EXPSETSUM", "10", 5, weskaf::f_SetSmItemExp_, "", Load::ByDescriptor>(),
    Bind<"FS_SHFIRST", "", 4, weskaf::f_FirstSh_, "T", Load::ByDescriptor, &g_item>(),
    Bind<"FS_SHNEXT", "", 4, weskaf::f_NextSh_, "T", Load::Plain, &g_item>(),
    Bind<"FS_SHSUM", "", 12, weskaf::f_ShSum_, "R", Load::Plain, &g_taxSum>(),
    Bind<"GETPTN_SMBAL", "10", 10, weskaf::f_GetPtn_SmBal_, "", Load::ByDescriptor>(),
    Bind<"GETTAXNSMD", "10", 10, weskaf::f_GetTaxNSum_, "a1, 0">(),
    Bind<"GETTAXNSMRATED", "10,10", 10, weskaf::f_GetTaxNSum_>(),
    Bind<"GETTAXSUMD", "10", 10, weskaf::f_GetTaxSum_, "a1, 0">(),
    Bind<"GETTAXSUMRATED", "10,10", 10, weskaf::f_GetTaxSum_>(),
    Bind<"FIN_SPRSPPID", "10", 10, weskaf::FIN_SPRSPPID_, "", Load::ByDescriptor>(),
    Own<"FILL_OBR_ACCPLTCNT", "7,7,4,9", 9>("Brasko", "FILL_OBR_ACCPLTCNT", &FillSettlementsJournal),
};

}  // namespace

// A view of the static rows, its length taken from the array. The bank, cash, expense and FS_SH
// walks all name the one g_item, so an item from one walk shares storage with the next item of
// another; the sums likewise share g_taxSum. GETTAXSUMD and GETTAXSUMRATED reach the same
// f_GetTaxSum_: the first fixes its second argument at 0, the second takes it from the script, and
// the GETTAXNSM pair does the same with f_GetTaxNSum_. FILL_OBR_ACCPLTCNT is the one row served by
// a function of this module.
std::span<const Row> FinancingBindings() { return kRows; }

}  // namespace velta::brasko::bindings
