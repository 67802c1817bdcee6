// TestObligationRoutines: the settings write-back and the payment-group sums of Brasko, callable
// by name.
#include "document_settings.h"
#include "obligation_tables.h"
#include "payment_group_sums.h"
#include "routines_exports.h"
#include "velta/module.h"

VELTA_MODULE_RECORD("TestObligationRoutines", "TEST OBLIGATION ROUTINES", "TST", Direct)

namespace {

namespace r = velta::decl::test_obligation_routines;
namespace ob = velta::obligations;
namespace brasko = velta::brasko;

int LoadSettings(ob::ObligationCargo* cargo) { return brasko::LoadPrdDocUsrCargo(*cargo); }
ob::ObligationCargo* Cargo() { return &brasko::g_cargo; }

velta::TableDescr* const g_lifetimeTables[] = {&ob::g_prdDocUsrTable, &ob::g_bnkDocRTable, &ob::g_fDocSPayTable,
                                               &ob::g_finAnlTable, &ob::g_rfoGrpTable};

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<r::f_LoadSettings_>(LoadSettings),
    velta::ExportOf<r::f_SaveSettings_>(brasko::SavePrdDocUsr),
    velta::ExportOf<r::f_Cargo_>(Cargo),
    velta::ExportOf<r::f_SettingFields_>(brasko::SettingFields),
    velta::ExportOf<r::f_UpdRfoSm_>(brasko::UpdRfoSm),
    {},
};

}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports, .lifetimeTables = g_lifetimeTables};
