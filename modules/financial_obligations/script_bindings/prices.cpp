// "_ST_SKL": its procedure entries in the order the dictionary lists them.
#include "script_bindings/tables.h"

#include "procedures/beltro.h"
#include "procedures/pirvos.h"
#include "procedures/quimel.h"
#include "script_bindings/binding.h"

namespace velta::brasko::bindings {
namespace {

namespace beltro = decl::beltro;
namespace pirvos = decl::pirvos;
namespace quimel = decl::quimel;

// Every QUIMEL row asks for Load::ByName, and the PIRVOS and BELTRO rows keep the default.
// READ_PTN_TRF is the one script name that differs from its procedure by more than the closing
// underscore, since it calls PRC_READPTN_TRF_. PRC_GETCN alone takes four arguments; the other
// rows take one.
constexpr Row kRows[] = {
    Bind<"READ_PTN_TRF", "10", 5, quimel::PRC_READPTN_TRF_, "", Load::ByName>(),
    Bind<"PRC_GETCN", "4,10,4,7", 12, quimel::PRC_GETCN_, "", Load::ByName>(),
    Bind<"PRC_GETCN_N", "10", 12, quimel::PRC_GETCN_N_, "", Load::ByName>(),
    Bind<"PRC_GETDATCN", "10", 12, quimel::PRC_GETDATCN_, "", Load::ByName>(),
    Bind<"PRC_GETDATCN_N", "10", 12, quimel::PRC_GETDATCN_N_, "", Load::ByName>(),
    Bind<"PRC_GETEI", "10", 10, quimel::PRC_GETEI_, "", Load::ByName>(),
    Bind<"PRC_GETGRPCFG", "10", 10, quimel::PRC_GETGRPCFG_, "", Load::ByName>(),
    Bind<"PRC_GETSTORCFG", "10", 10, quimel::PRC_GETSTORCFG_, "", Load::ByName>(),
    Bind<"PRC_SETDATCN", "10", 5, quimel::PRC_SETDATCN_, "", Load::ByName>(),
    Bind<"PRC_SETDATCN_N", "10", 5, quimel::PRC_SETDATCN_N_, "", Load::ByName>(),
    Bind<"PRC_SETGRPCFG", "10", 5, quimel::PRC_SETGRPCFG_, "", Load::ByName>(),
    Bind<"PRC_SETGRPCFGK", "10", 5, quimel::PRC_SETGRPCFGK_, "", Load::ByName>(),
    Bind<"CALCQT_BRUTTO", "10", 10, pirvos::CALCQT_BRUTTO_>(),
    Bind<"CALCQT_NETTO", "10", 10, pirvos::CALCQT_NETTO_>(),
    Bind<"NOM_GETACC", "10", 10, beltro::NOM_GETACC_>(),
    Bind<"NOM_GETART", "10", 10, beltro::NOM_GETART_>(),
    Bind<"NOM_TAXRATE", "10", 10, beltro::NOM_TAXRATE_>(),
    Bind<"RECALC_UNITS", "10", 10, pirvos::RECALC_UNITS_>(),
};

}  // namespace

// The four rows with result 12 name no answer field, unlike the ACC_ANL walks of the ledger table.
// READ_PTN_TRF stands before the PRC_ rows, so the names are not sorted.
std::span<const Row> PriceBindings() { return kRows; }

}  // namespace velta::brasko::bindings
