// "_ST_ANL": its procedure entries in the order the dictionary lists them.
#include "script_bindings/tables.h"

#include "own_procedures.h"
#include "procedures/hadrel.h"
#include "script_bindings/binding.h"

namespace velta::brasko::bindings {
namespace {

namespace hadrel = decl::hadrel;

// Several script names reach one procedure and differ only in the constants of the call text,
// where a1, a2 and so on are the script's arguments. ANLCRD_CREATE and ANLCRD_ID both call
// f_AnlCrd_Ident_, with 1 and 2 as its third argument. The ANLCRD_C_ rows move their first
// argument to the second place: ANLCRD_FIRST passes "a1, 0, a2, 1", ANLCRD_C_FRST "0, a1, a2, 1".
// The last constant of f_AnlCrd_ScanFirst_ separates ANLCRD_FIRST (1) from ANLCRD_LFIRST (0).
// Arguments listed as 12 carry a star in the call text.
constexpr Row kRows[] = {
    Bind<"ANLCRD_CDFIRST", "10,10,4,4,4,4,4,4,4,4,4,4", 12, hadrel::f_AnlCrd_GetFirst_, "a1, 0, a2, a3...", Load::Plain,
         &g_cardResult>(),
    Bind<"ANLCRD_CDLVL", "10", 10, hadrel::f_AnlCrd_GetLvl_>(),
    Bind<"ANLCRD_CDNEXT", "", 12, hadrel::f_AnlCrd_GetNext_, "", Load::Plain, &g_cardResult>(),
    Bind<"ANLCRD_CLEAR_CACHE", "", 10, hadrel::f_AnlCrd_ClearCache_>(),
    Bind<"ANLCRD_CREATE", "10,10,10,10,10,10,10,10,10,10,10", 12, hadrel::f_AnlCrd_Ident_,
         "a1, 0, 1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, 0", Load::Plain, &g_cardResult>(),
    Bind<"ANLCRD_C_CDFRS", "10,10,4,4,4,4,4,4,4,4,4,4", 12, hadrel::f_AnlCrd_GetFirst_, "0, a1, a2, a3...", Load::Plain,
         &g_cardResult>(),
    Bind<"ANLCRD_C_CRT", "10,10,10,10,10,10,10,10,10,10,10", 12, hadrel::f_AnlCrd_Ident_,
         "0, a1, 1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, 0", Load::Plain, &g_cardResult>(),
    Bind<"ANLCRD_C_FRST", "10,10", 12, hadrel::f_AnlCrd_ScanFirst_, "0, a1, a2, 1", Load::Plain, &g_cardResult>(),
    Bind<"ANLCRD_C_ID", "10,10,10,10,10,10,10,10,10,10,10", 12, hadrel::f_AnlCrd_Ident_,
         "0, a1, 2, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, 0", Load::Plain, &g_cardResult>(),
    Bind<"ANLCRD_C_LFST", "10,10", 12, hadrel::f_AnlCrd_ScanFirst_, "0, a1, a2, 0", Load::Plain, &g_cardResult>(),
    Bind<"ANLCRD_C_SEL", "10", 12, hadrel::f_AnlCrd_SelCrd_, "0, a1", Load::Plain, &g_cardResult>(),
    Bind<"ANLCRD_FIRST", "10,10", 12, hadrel::f_AnlCrd_ScanFirst_, "a1, 0, a2, 1", Load::Plain, &g_cardResult>(),
    Bind<"ANLCRD_GETLVCR", "10,12", 10, hadrel::f_AnlCrd_GetCrdLevel_, "a1, a2*, 0">(),
    Bind<"ANLCRD_GETSANL", "10", 10, hadrel::f_AnlCrd_GetSchAnl_>(),
    Bind<"ANLCRD_GET_CD", "12,10", 4, hadrel::f_AnlCrd_GetCds_, "0, 0, a1*, a2, 0, 0">(),
    Bind<"ANLCRD_GET_DCD", "12,10", 4, hadrel::f_AnlCrd_GetCds_, "0, 0, a1*, a2, 1, 0">(),
    Bind<"ANLCRD_GET_LEV", "12", 10, hadrel::f_AnlCrd_GetCrdLevel_, "0, a1*, 0">(),
    Bind<"ANLCRD_GET_NM", "12,10", 4, hadrel::f_AnlCrd_GetNm_, "a1*, a2">(),
    Bind<"ANLCRD_GET_STR", "12", 4, hadrel::f_AnlCrd_GetStr_, "a1*">(),
    Bind<"ANLCRD_GET_TP", "12,10", 4, hadrel::f_AnlCrd_GetType_, "a1*, a2">(),
    Bind<"ANLCRD_ID", "10,10,10,10,10,10,10,10,10,10,10", 12, hadrel::f_AnlCrd_Ident_,
         "a1, 0, 2, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, 0", Load::Plain, &g_cardResult>(),
    Bind<"ANLCRD_LCNT", "10", 10, hadrel::f_AnlCrd_GetLvlCnt_, "0, a1">(),
    Bind<"ANLCRD_LCNTSCH", "10", 10, hadrel::f_AnlCrd_GetLvlCnt_, "a1, 0">(),
    Bind<"ANLCRD_LFIRST", "10,10", 12, hadrel::f_AnlCrd_ScanFirst_, "a1, 0, a2, 0", Load::Plain, &g_cardResult>(),
    Bind<"ANLCRD_NEXT", "", 12, hadrel::f_AnlCrd_ScanNext_, "", Load::Plain, &g_cardResult>(),
    Bind<"ANLCRD_SELECT", "10", 12, hadrel::f_AnlCrd_SelCrd_, "a1, 0", Load::Plain, &g_cardResult>(),
    Bind<"ANLCRD_SETDATSPR", "7", 5, hadrel::f_AnlCrd_SetDatSpr_, "&a1">(),
    Bind<"ANLCRD_UPDATE_CDNM", "10", 4, hadrel::f_AnlCrd_UpdateCdNm_>(),
    Own<"SPR_ANL_GETDATEBEG", "4,4", 7>("HADREL", "f_XReadAnlNmEx_", &AnalyticsDateBegin),
    Own<"SPR_ANL_GETDATEEND", "4,4", 7>("HADREL", "f_XReadAnlNmEx_", &AnalyticsDateEnd),
    Own<"EXECSCRIPT", "4", 13>("Brasko", "EXECSCRIPT", &ExecScript),
};

}  // namespace

// A view of kRows, not a copy; the array has static storage, so the view holds for the whole run
// and its length follows the rows. Each Bind row with 12 after its argument list names the same
// g_cardResult, so the cards of ANLCRD_FIRST and a following ANLCRD_NEXT share storage. The two
// SPR_ANL_GETDATE rows carry the same HADREL procedure name and differ in the function given last.
std::span<const Row> AnalyticCardBindings() { return kRows; }

}  // namespace velta::brasko::bindings
