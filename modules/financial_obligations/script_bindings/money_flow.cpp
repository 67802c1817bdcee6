// "_FLOW_P5": its procedure entries in the order the dictionary lists them.
#include "script_bindings/tables.h"

#include "procedures/norgaf.h"
#include "script_bindings/binding.h"

namespace velta::brasko::bindings {
namespace {

namespace norgaf = decl::norgaf;

// The rows on f_GetFlwAccSmOpl_ each ask it for one element: a1 is the key, a letter stands in the
// place of the wanted output, and 0 fills the other places. The letter must suit the pointer type
// that the procedure declares there. T stands on char*, R and V on MeroFD*, and L on uint16_t* or
// int32_t*. FOSN_GET_DAT has L in fifth place, a uint16_t*, while FOSN_GET_CDJRN has it in tenth,
// an int32_t*. Moving a letter by one place can hand the procedure a pointer of another type. The
// f_GetFlwSFSm_ rows work the same way.
constexpr Row kRows[] = {
    Bind<"CALC_FLOW_SMP", "10", 10, norgaf::f_FrFlwPShr_>(),
    Bind<"DPAY_ACC_FIRST", "", 10, norgaf::f_GetFirstDocPay_, "0", Load::ByDescriptor>(),
    Bind<"DPAY_ACC_NEXT", "", 10, norgaf::f_GetNextDocPay_, "0", Load::ByDescriptor>(),
    Bind<"DPAY_NAC_FIRST", "", 10, norgaf::f_GetFirstDocPay_, "1", Load::ByDescriptor>(),
    Bind<"DPAY_NAC_NEXT", "", 10, norgaf::f_GetNextDocPay_, "1", Load::ByDescriptor>(),
    Bind<"FANL_ADD_SRT", "10", 10, norgaf::f_PutCrdSm_>(),
    Bind<"FANL_CUR_DEL", "10", 12, norgaf::f_DelCurCrd_, "", Load::Plain, &g_flowResult>(),
    Bind<"FANL_FIRST", "10", 12, norgaf::f_GetFirstCrd_, "", Load::Plain, &g_flowResult>(),
    Bind<"FANL_GET_SM", "12", 12, norgaf::f_GetCrdSm_, "a1*, R", Load::ByDescriptor, &g_taxSum, Wide::Shared>(),
    Bind<"FANL_NEXT", "", 12, norgaf::f_GetNextCrd_, "", Load::Plain, &g_flowResult>(),
    Bind<"FANL_SET_SM", "12,10", 5, norgaf::f_SetCrdSm_, "a1*, a2", Load::Plain, nullptr, Wide::Shared>(),
    Bind<"FAVN_ORD_FIRST", "10", 10, norgaf::f_GetFirstAvnFlw_>(),
    Bind<"FAVN_ORD_NEXT", "", 10, norgaf::f_GetNextAvnFlw_>(),
    Bind<"FOSN_ACC_FIRST", "", 10, norgaf::f_GetFirstFlwAcc_, "0", Load::ByDescriptor>(),
    Bind<"FOSN_ACT_FIRST", "", 10, norgaf::f_GetFirstFlwAcc_, "6">(),
    Bind<"FOSN_CON_FIRST", "", 10, norgaf::f_GetFirstFlwAcc_, "3">(),
    Bind<"FOSN_DOG_FIRST", "", 10, norgaf::f_GetFirstFlwAcc_, "2">(),
    Bind<"FOSN_NAC_FIRST", "", 10, norgaf::f_GetFirstFlwAcc_, "1">(),
    Bind<"FOSN_ACC_NEXT", "", 10, norgaf::f_GetNextFlwAcc_, "0", Load::ByDescriptor>(),
    Bind<"FOSN_ACT_NEXT", "", 10, norgaf::f_GetNextFlwAcc_, "6">(),
    Bind<"FOSN_CON_NEXT", "", 10, norgaf::f_GetNextFlwAcc_, "3">(),
    Bind<"FOSN_DOG_NEXT", "", 10, norgaf::f_GetNextFlwAcc_, "2">(),
    Bind<"FOSN_NAC_NEXT", "", 10, norgaf::f_GetNextFlwAcc_, "1">(),
    Bind<"FOSN_DOG_OPR", "10", 10, norgaf::f_GetFlwAccDogOpr_>(),
    Bind<"FOSN_GET_CDJRN", "10", 10, norgaf::f_GetFlwAccSmOpl_, "a1, 0, 0, 0, 0, 0, 0, 0, 0, L">(),
    Bind<"FOSN_GET_DAT", "10", 7, norgaf::f_GetFlwAccSmOpl_, "a1, 0, 0, 0, L, 0, 0, 0, 0, 0">(),
    Bind<"FOSN_GET_NMR", "10", 4, norgaf::f_GetFlwAccSmOpl_, "a1, 0, 0, 0, 0, T, 0, 0, 0, 0", Load::Plain,
         &g_documentNote>(),
    Bind<"FOSN_GET_NMRE", "10", 4, norgaf::f_GetFlwAccSmOpl_, "a1, 0, 0, 0, 0, 0, T, 0, 0, 0", Load::Plain,
         &g_documentNote>(),
    Bind<"FOSN_GET_NOTE", "10", 4, norgaf::f_GetFlwAccSmOpl_, "a1, 0, 0, 0, 0, 0, 0, T, 0, 0", Load::Plain,
         &g_documentNote>(),
    Bind<"FOSN_GET_PRC", "10", 12, norgaf::f_GetFlwAccSmOpl_, "a1, 0, 0, 0, 0, 0, 0, 0, R, 0", Load::Plain,
         &g_taxSum>(),
    Bind<"FOSN_GET_SMOPL", "10", 12, norgaf::f_GetFlwAccSmOpl_, "a1, R, 0, 0, 0, 0, 0, 0, 0, 0", Load::Plain,
         &g_taxSum>(),
    Bind<"FOSN_GET_VAL", "10", 4, norgaf::f_GetFlwAccSmOpl_, "a1, 0, T, 0, 0, 0, 0, 0, 0, 0", Load::Plain,
         &g_documentCurrency>(),
    Bind<"FOSN_GET_VALCR", "10", 12, norgaf::f_GetFlwAccSmOpl_, "a1, 0, 0, V, 0, 0, 0, 0, 0, 0", Load::Plain,
         &g_documentRate>(),
    Bind<"FOSN_GET_DATSF", "10", 7, norgaf::f_GetFlwSFSm_, "a1, 0, L, 0, 0, 0">(),
    Bind<"FOSN_GET_NESF", "10", 4, norgaf::f_GetFlwSFSm_, "a1, 0, 0, 0, T, 0", Load::Plain, &g_documentNote>(),
    Bind<"FOSN_GET_NKASF", "10", 4, norgaf::f_GetFlwSFSm_, "a1, 0, 0, 0, 0, T", Load::Plain, &g_documentNote>(),
    Bind<"FOSN_GET_NMRSF", "10", 4, norgaf::f_GetFlwSFSm_, "a1, 0, 0, T, 0, 0", Load::Plain, &g_documentNote>(),
    Bind<"FOSN_GET_SMSF", "10", 12, norgaf::f_GetFlwSFSm_, "a1, R, 0, 0, 0, 0", Load::Plain, &g_taxSum>(),
    Bind<"FOSN_GET_SMSFO", "10", 12, norgaf::f_GetFlwSFSmOpl_, "a1, R", Load::Plain, &g_taxSum>(),
    Bind<"FOSN_GET_DOGNT", "10", 4, norgaf::f_GetFlwAccOsnDog_, "a1, 0, 0, 0, 0, 0, 0, T", Load::Plain,
         &g_documentNote>(),
    Bind<"FOSN_GET_DOGSM", "10", 12, norgaf::f_GetFlwAccOsnDog_, "a1, R, 0, 0, 0, 0, 0, 0", Load::Plain, &g_taxSum>(),
    Bind<"FOSN_GET_VALCRP", "", 12, norgaf::f_GetFlwAccValCur_, "V", Load::Plain, &g_documentRate>(),
    Bind<"FOSN_SET_CRT", "10", 5, norgaf::f_SetCrtFlwAcc_>(),
    Bind<"FOSN_SET_DBT", "10", 5, norgaf::f_SetDbtFlwAcc_>(),
    Bind<"FOSN_SET_SMOPL", "10", 5, norgaf::f_SetFlwAccSmOpl_>(),
    Bind<"FOSN_SF_FIRST", "10", 10, norgaf::f_GetFirstFlwSF_>(),
    Bind<"FOSN_SF_NEXT", "", 10, norgaf::f_GetNextFlwSF_>(),
    Bind<"GET_FLOW_SMP", "10", 12, norgaf::f_GetSmShr_, "a1, R", Load::Plain, &g_taxSum>(),
    Bind<"GET_FLOW_SMPV", "10,10,10", 12, norgaf::f_GetSmShrVal_, "a1, a2, a3, R", Load::Plain, &g_taxSum>(),
};

}  // namespace

// The walks come in FIRST and NEXT pairs that must carry the same selector: for the FOSN rows 0 is
// ACC, 1 NAC, 2 DOG, 3 CON and 6 ACT, and for DPAY 0 is ACC and 1 NAC. A NEXT row receives no
// position from the script, so the matching FIRST has to run before it. Rows also share answer
// fields. FOSN_GET_NMR, FOSN_GET_NMRE and FOSN_GET_NOTE all name g_documentNote, and
// FOSN_GET_SMOPL and FOSN_GET_PRC both name g_taxSum. A script that needs two such answers must
// take the first before it asks for the second.
std::span<const Row> MoneyFlowBindings() { return kRows; }

}  // namespace velta::brasko::bindings
