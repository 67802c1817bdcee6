// "_ACCPLFN": its procedure entries in the order the dictionary lists them.
#include "script_bindings/tables.h"

#include "procedures/beltro.h"
#include "script_bindings/binding.h"

namespace velta::brasko::bindings {
namespace {

namespace beltro = decl::beltro;

// Pairs script names with the BELTRO procedures they call, in a table that is fixed at compile
// time. DictionaryEntries goes through such rows from first to last and makes one descriptor for
// each, so a row added in the middle moves the entries after it.
constexpr Row kRows[] = {
    Bind<"ACN_FIRSTACC", "10", 5, beltro::ACN_FIRSTACC_>(),
    Bind<"ACN_FIRSTCON", "10", 5, beltro::ACN_FIRSTCON_>(),
    Bind<"ACN_FIRSTDOG", "10", 5, beltro::ACN_FIRSTDOG_>(),
    Bind<"ACN_FIRSTDOGOP", "10", 5, beltro::ACN_FIRSTDOGOP_>(),
    Bind<"ACN_FIRSTNAK", "10", 5, beltro::ACN_FIRSTNAK_>(),
    Bind<"ACN_FIRSTRETNK", "10", 5, beltro::ACN_FIRSTRETNK_>(),
    Bind<"ACN_GETACCSM", "10", 12, beltro::ACN_GETACCSM_>(),
    Bind<"ACN_GETDAT", "10", 7, beltro::ACN_GETDAT_>(),
    Bind<"ACN_GETFLWID", "10", 10, beltro::ACN_GETFLWID_>(),
    Bind<"ACN_GETKURS", "10", 10, beltro::ACN_GETKURS_>(),
    Bind<"ACN_GETNKOSNID", "10", 10, beltro::ACN_GETNKOSNID_>(),
    Bind<"ACN_GETRTOSNID", "10", 10, beltro::ACN_GETRTOSNID_>(),
    Bind<"ACN_GETSM", "10", 12, beltro::ACN_GETSM_>(),
    Bind<"ACN_GETTYPE", "10", 10, beltro::ACN_GETTYPE_>(),
    Bind<"ACN_NEXT", "", 5, beltro::ACN_NEXT_>(),
};

}  // namespace

// The span refers to kRows, which has static storage, so it stays valid for the whole run and
// callers need not copy the rows.
std::span<const Row> SettlementAccountBindings() { return kRows; }

}  // namespace velta::brasko::bindings
