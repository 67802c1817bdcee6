// TestObligationRoutines: the settings write-back and the payment-group sums of the obligation
// library, callable by name, with a module state of their own.
#include "document_settings.h"
#include "obligation_tables.h"
#include "payment_group_sums.h"
#include "routines_exports.h"
#include "statements.h"
#include "velta/module.h"

VELTA_MODULE_RECORD("TestObligationRoutines", "TEST OBLIGATION ROUTINES", "TST", Direct)

namespace {

namespace r = velta::decl::test_obligation_routines;
namespace ob = velta::obligations;
namespace sql = velta::brasko::sql;

ob::DocumentSettings g_settings;
ob::ObligationCargo g_cargo;

int LoadSettings(ob::ObligationCargo* cargo) { return g_settings.Load(*cargo); }
int SaveSettings() { return g_settings.Save(g_cargo); }
ob::ObligationCargo* Cargo() { return &g_cargo; }
velta::MeroFD* const* SettingFields() { return g_settings.Fields(); }
void UpdRfoSm(int32_t payment) {
    ob::UpdRfoSm({sql::kGroupArticleSums, sql::kGroupCardSums, sql::kStaleCardGroups, sql::kOrphanAnalytics,
                  sql::kDuplicateGroups},
                 payment);
}

velta::TableDescr* const g_lifetimeTables[] = {&ob::g_prdDocUsrTable, &ob::g_bnkDocRTable, &ob::g_fDocSPayTable,
                                               &ob::g_finAnlTable, &ob::g_rfoGrpTable};

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<r::f_LoadSettings_>(LoadSettings),
    velta::ExportOf<r::f_SaveSettings_>(SaveSettings),
    velta::ExportOf<r::f_Cargo_>(Cargo),
    velta::ExportOf<r::f_SettingFields_>(SettingFields),
    velta::ExportOf<r::f_UpdRfoSm_>(UpdRfoSm),
    {},
};

}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports, .lifetimeTables = g_lifetimeTables};
