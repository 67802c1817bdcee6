// "_ST_PLS": its procedure entries in the order the dictionary lists them.
#include "script_bindings/tables.h"

#include "procedures/jorval.h"
#include "script_bindings/binding.h"

namespace velta::brasko::bindings {
namespace {

namespace jorval = decl::jorval;

// For f_Pls_Get_Flg_ the second argument chooses what is asked: the nine rows use 0 to 8, each
// once, such as 0 for ACC_GET_OPN and 8 for ACC_GET_PEROC. ACC_GET_SUB alone fills the third
// argument from the script; the others pass 0. The last two constants of f_Pls_SCH_TurnEX_ combine
// first or next (0 or 1) with ALL or DET (0 or 1), so ACC_NEXTDET passes 1, 1. ACC_NEXT takes no
// argument, so the script does not hand back a position.
constexpr Row kRows[] = {
    Bind<"ACC_ERROR", "", 10, jorval::f_Pls_Error_>(),
    Bind<"ACC_FIRST", "10", 10, jorval::f_Pls_First_>(),
    Bind<"ACC_FIRSTALL", "10,10,10", 10, jorval::f_Pls_SCH_TurnEX_, "a1, a2, a3, 0, 0">(),
    Bind<"ACC_FIRSTDET", "10,10,10", 10, jorval::f_Pls_SCH_TurnEX_, "a1, a2, a3, 0, 1">(),
    Bind<"ACC_GET_ANL", "10", 10, jorval::f_Pls_Get_Flg_, "a1, 3, 0">(),
    Bind<"ACC_GET_BOOK", "10", 4, jorval::f_Pls_Get_Prm_, "a1, 1">(),
    Bind<"ACC_GET_BOOKID", "10", 10, jorval::f_Pls_Get_BookId_>(),
    Bind<"ACC_GET_JOCD", "10", 4, jorval::f_Pls_Get_JOCd_>(),
    Bind<"ACC_GET_JONM", "10", 4, jorval::f_Pls_Get_JONm_>(),
    Bind<"ACC_GET_JOPRT", "10", 10, jorval::f_Pls_Get_JOPrt_>(),
    Bind<"ACC_GET_NM", "10", 4, jorval::f_Pls_Get_Prm_, "a1, 0">(),
    Bind<"ACC_GET_OPN", "10", 10, jorval::f_Pls_Get_Flg_, "a1, 0, 0">(),
    Bind<"ACC_GET_PEROC", "10", 10, jorval::f_Pls_Get_Flg_, "a1, 8, 0">(),
    Bind<"ACC_GET_STBAL", "10", 10, jorval::f_Pls_Get_Flg_, "a1, 7, 0">(),
    Bind<"ACC_GET_STYPE", "10", 10, jorval::f_Pls_Get_Flg_, "a1, 1, 0">(),
    Bind<"ACC_GET_SUB", "10,10", 10, jorval::f_Pls_Get_Flg_, "a1, 4, a2">(),
    Bind<"ACC_GET_TYPE", "10", 10, jorval::f_Pls_Get_Flg_, "a1, 6, 0">(),
    Bind<"ACC_GET_VAL", "10", 10, jorval::f_Pls_Get_Flg_, "a1, 2, 0">(),
    Bind<"ACC_GET_VID", "10", 10, jorval::f_Pls_Get_Flg_, "a1, 5, 0">(),
    Bind<"ACC_NEXT", "", 10, jorval::f_Pls_Next_>(),
    Bind<"ACC_NEXTALL", "10,10,10", 10, jorval::f_Pls_SCH_TurnEX_, "a1, a2, a3, 1, 0">(),
    Bind<"ACC_NEXTDET", "10,10,10", 10, jorval::f_Pls_SCH_TurnEX_, "a1, a2, a3, 1, 1">(),
    Bind<"ACC_OWNER", "10", 10, jorval::f_Pls_GetOwnerSch_>(),
    Bind<"ACC_SLEV", "10", 10, jorval::f_Pls_Get_ParamsEX_, "a1, 1">(),
    Bind<"ACC_SLEVELS", "10", 10, jorval::f_Pls_Get_ParamsEX_, "a1, 2">(),
    Bind<"ACC_SRCD", "10", 10, jorval::f_Pls_Get_ParamsEX_, "a1, 3">(),
};

}  // namespace

// Hands out the static rows themselves; the script names are told apart by constants in them, so a
// changed constant makes a name ask for something else.
std::span<const Row> ChartOfAccountsBindings() { return kRows; }

}  // namespace velta::brasko::bindings
