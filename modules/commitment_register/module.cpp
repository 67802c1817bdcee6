// Ardelin: the register of legal commitments. Its record, export list, lifetime tables, start-up
// and shut-down steps and its entry `_DornMain`.
#include "velta/module.h"

#include "commitment_register/exports.h"
#include "commitment_selection.h"
#include "dictionaries.h"
#include "obligation_tables.h"
#include "register_window.h"
#include "velta/abi/main_procedure.h"
#include "velta/dictionaries.h"
#include "velta/tables.h"

VELTA_MODULE_RECORD("Ardelin", "РЕЕСТР ЮРИДИЧЕСКИХ ОБЯЗАТЕЛЬСТВ", "RUB", Cell)

namespace velta::ardelin {
namespace {

namespace ob = obligations;

TableDescr* const g_lifetimeTables[] = {&ob::g_rubDTable,     &ob::g_rubRecTable, &ob::g_rubKekvTable,
                                        &ob::g_bnkDocRTable,  &ob::g_rubFinTable, &ob::g_rubFkekTable,
                                        &ob::g_fDocSPayTable, &ob::g_finAnlTable, &ob::g_prdDocUsrTable};
TableDescr* const g_closeOrder[] = {&ob::g_prdDocUsrTable, &ob::g_rubDTable,     &ob::g_rubRecTable,
                                    &ob::g_rubKekvTable,   &ob::g_bnkDocRTable,  &ob::g_rubFinTable,
                                    &ob::g_rubFkekTable,   &ob::g_fDocSPayTable, &ob::g_finAnlTable};

// The analytics lines of the grouping and the analytics tree, for the module's life.
TableDescr* const g_workingTables[] = {&ob::g_tFinAnlTable, &ob::g_anlTreeTable};
constexpr uint32_t kWorkingOpen = 2 | kOpenTemporaryTable;

// The statements of the grids and of the move read the payment groups and the flows, which the
// table service does not keep open here: each is made once at start-up, so that no statement fails
// on a table that was never created.
void CreateStatementTables() {
    constexpr uint32_t kOpenMode = 2;
    for (TableDescr* table : {&ob::g_rfoGrpTable, &ob::g_finFlowTable})
        if (rt::XOpenEx(table, kOpenMode) == 1) rt::XClose(table);
}

// The dictionaries are linked once the working tables are open, as the register's start-up orders it.
void Init() {
    CreateStatementTables();
    for (TableDescr* table : g_workingTables) rt::XOpenEx(table, kWorkingOpen);
    rt::XLinkPicList(g_linkedDictionaries);
}

void Term() {
    rt::XClose(&ob::g_anlTreeTable);
    rt::XClose(&ob::g_tFinAnlTable);
}

const ExportEntry g_exports[] = {
    ExportOf<decl::ardelin::f_RubRecSel_>(f_RubRecSel_),
    {},
};

}  // namespace
}  // namespace velta::ardelin

// The register's temporary tables under the names the obligation modules give them in the process.
velta::TableDescr velta::obligations::g_tmKekvTable = velta::obligations::CommitmentKekvTable("tmKEKV");
velta::TableDescr velta::obligations::g_anlTreeTable = velta::obligations::AnalyticsTreeTable("SysVFAnlT");

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = velta::ardelin::g_exports,
    .lifetimeTables = velta::ardelin::g_lifetimeTables,
    .init = velta::ardelin::Init,
    .term = velta::ardelin::Term,
    .closeOrder = velta::ardelin::g_closeOrder,
};

// The host's entry of the module's main procedure; the arguments are not read.
int _DornMain(int, char**) {  // NOLINT(bugprone-reserved-identifier)
    velta::rt::XEnvLink();
    const int result = velta::ardelin::RunRubRegister();
    velta::rt::XEnvUnlink();
    return result;
}
