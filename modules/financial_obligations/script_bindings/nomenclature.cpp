// "_SKLCLFN": its procedure entries in the order the dictionary lists them.
#include "script_bindings/tables.h"

#include "procedures/pirvos.h"
#include "procedures/rastek.h"
#include "script_bindings/binding.h"

namespace velta::brasko::bindings {
namespace {

namespace pirvos = decl::pirvos;
namespace rastek = decl::rastek;

// The PRTITEM rows and their NOMITEM twins call the same procedure, and a leading constant keeps
// them apart: GETPRTITEM with 5 calls GETNOMITEM_(1, 5), and GETNOMITEM with 5 calls
// GETNOMITEM_(0, 5). The script's own arguments therefore move one place to the right, so
// SETPRTITEM's a3 arrives as the fourth value. Changing one twin's signature means changing the
// other's too. GETPRTITEMSH is outside this scheme and has a procedure of its own.
constexpr Row kRows[] = {
    Bind<"GETPRTITEM", "10", 10, pirvos::GETNOMITEM_, "1, a1">(),
    Bind<"GETPRTITEMARTS", "10,10", 10, pirvos::GETNOMITEMARTS_, "1, a1, a2">(),
    Bind<"GETPRTITEM_ART", "10,10", 10, pirvos::GETNOMITEM_ART_, "1, a1, a2">(),
    Bind<"GETPRTITEM_S", "10", 10, pirvos::GETNOMITEM_S_, "1, a1">(),
    Bind<"SETPRTITEM", "10,10,10", 5, pirvos::SETNOMITEM_, "1, a1, a2, a3">(),
    Bind<"GENERATIONPRT", "10", 10, pirvos::GENERATIONPRT_>(),
    Bind<"GENERATIONPRTCMT", "10", 4, pirvos::GENERATIONPRTCMT_>(),
    Bind<"GETATRNM", "10", 4, pirvos::GETATRNM_>(),
    Bind<"GETNOMARTDSC", "10", 10, pirvos::GETNOMARTDSC_>(),
    Bind<"GETNOMATR", "10", 10, pirvos::GETNOMATR_>(),
    Bind<"GETNOMATRNM", "10", 4, pirvos::GETNOMATRNM_>(),
    Bind<"GETNOMITEM", "10", 10, pirvos::GETNOMITEM_, "0, a1">(),
    Bind<"GETNOMITEMARTS", "10,10", 10, pirvos::GETNOMITEMARTS_, "0, a1, a2">(),
    Bind<"GETNOMITEM_ART", "10,10", 10, pirvos::GETNOMITEM_ART_, "0, a1, a2">(),
    Bind<"GETNOMITEM_S", "10", 10, pirvos::GETNOMITEM_S_, "0, a1">(),
    Bind<"GETNRMMAX", "10", 10, pirvos::GETNRMMAX_>(),
    Bind<"GETNRMMIN", "10", 10, pirvos::GETNRMMIN_>(),
    Bind<"GETNRMTRD", "10", 10, pirvos::GETNRMTRD_>(),
    Bind<"GETPRTITEMSH", "10", 10, pirvos::GETPRTITEMSH_>(),
    Bind<"RECALC_UNITS_ID", "10", 10, pirvos::RECALC_UNITS_ID_>(),
    Bind<"SETNOMATR", "10", 5, pirvos::SETNOMATR_>(),
    Bind<"SETNOMATRNM", "10", 5, pirvos::SETNOMATRNM_>(),
    Bind<"SETNOMITEM", "10,10,10", 5, pirvos::SETNOMITEM_, "0, a1, a2, a3">(),
    Bind<"SETNRMMAX", "10", 5, pirvos::SETNRMMAX_>(),
    Bind<"SETNRMMIN", "10", 5, pirvos::SETNRMMIN_>(),
    Bind<"SETNRMTRD", "10", 5, pirvos::SETNRMTRD_>(),
    Bind<"SKLGRPSPRTMC", "10", 10, pirvos::SKLGRPSPRTMC_>(),
    Bind<"SKLNOMSPRTMC", "10", 10, pirvos::SKLNOMSPRTMC_>(),
    Bind<"GETRCDOPA", "10", 10, pirvos::GETRCDOPA_>(),
    Bind<"PRC_GETSKLCN", "10", 12, rastek::f_Prc_GetSklCn_, "", Load::ByName>(),
    Bind<"GETQTSKLDCKAGJ", "10", 10, rastek::GETQTSKLDCKAGJ_, "", Load::ByName>(),
    Bind<"GETQTSKLDOCKAG", "10", 10, rastek::GETQTSKLDOCKAG_, "", Load::ByName>(),
    Bind<"GETSUMSKLDOCOS", "10", 10, rastek::GETSUMSKLDOCOS_, "", Load::ByName>(),
    Bind<"INS_SKL_DOC", "10", 10, rastek::INS_SKL_DOC_, "", Load::ByName>(),
};

}  // namespace

// The RASTEK rows at the end of the table ask for Load::ByName, while the PIRVOS rows keep the
// default load mode, so the mode goes with the module and not with the script name. The rows are
// not in alphabetical order: GETPRTITEM precedes GENERATIONPRT.
std::span<const Row> NomenclatureBindings() { return kRows; }

}  // namespace velta::brasko::bindings
