// Molvex: the organisation-network module. Its record, export list, tables and dictionaries.
#include "velta/module.h"

#include <iterator>

#include "dictionaries.h"
#include "estimate_sums.h"
#include "estimate_tables.h"
#include "lookups.h"
#include "main_window.h"
#include "network_import.h"
#include "network_tables.h"
#include "organisation_network/exports.h"
#include "velta/abi/main_procedure.h"
#include "velta/procs/maltorn.h"
#include "velta/tables.h"

VELTA_MODULE_RECORD("MOLVEX", "Смета и план ассигнований бюджетной организации", "KSH", Cell)

namespace velta::network {
namespace {

namespace molvex = decl::molvex;

TableDescr* const g_openOrder[] = {&g_kshOrgTable,       &g_kshOrgEdtTable,      &g_kshKvvTable,     &g_kshOrgKvvTable,
                                   &g_kshOrgKvvEdtTable, &g_kshOrgKpkEdtTable,   &g_kshOrgKpkTable,  &g_kshOrgKdbTable,
                                   &g_kshOrgSchTable,    &g_kshOrgGrpTable,      &g_kshTmpSTable,    &g_kshDistrTable,
                                   &g_kshDstrDetTable,   &g_kshDkuTable,         &g_kshDkuHistTable, &g_kshNstTable,
                                   &g_kshHistoryTable,   &g_kshDistrInFlowTable, &g_dstrDetCelTable};
TableDescr* const g_closeOrder[] = {
    &g_kshDstrDetTable, &g_kshDistrTable,   &g_kshTmpSTable,        &g_kshOrgGrpTable,    &g_kshOrgSchTable,
    &g_kshOrgKdbTable,  &g_kshOrgKpkTable,  &g_kshOrgKvvEdtTable,   &g_kshOrgKpkEdtTable, &g_kshOrgKvvTable,
    &g_kshKvvTable,     &g_kshOrgEdtTable,  &g_kshOrgTable,         &g_kshDkuTable,       &g_kshDkuHistTable,
    &g_kshNstTable,     &g_kshHistoryTable, &g_kshDistrInFlowTable, &g_dstrDetCelTable};
static_assert(std::size(g_openOrder) == 19 && std::size(g_closeOrder) == 19);

// The bank statements' links are the developers' table: the table service opens and closes it
// only for them; the lookups reach it through SQL whatever the byte.
bool KeepsTable(const TableDescr* table) {
    if (table != &g_kshDistrInFlowTable) return true;
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr && info->developer == 1;
}

// The statements reach the estimate tables, the dictionaries of regions and KDB codes, and the bank
// statements' links, whether or not the table service keeps them open here: each one not kept is
// made once at start-up, so that no statement fails on a table that was never created.
void CreateStatementTables() {
    constexpr uint32_t kOpenMode = 2;
    for (TableDescr* table : {&estimates::g_tervaneTable, &estimates::g_kshDetTable, &estimates::g_kshChangesTable,
                              &estimates::g_kshChngDetTable, &estimates::g_kshDetSttTable, &g_kshKdbTable,
                              &g_kshRgnTable, &g_kshDistrInFlowTable})
        if ((table != &g_kshDistrInFlowTable || !KeepsTable(table)) && rt::XOpenEx(table, kOpenMode) == 1)
            rt::XClose(table);
}

const ExportEntry g_exports[] = {
    ExportOf<molvex::KshGetNetCdByCdSte_>(KshGetNetCdByCdSte),
    ExportOf<molvex::KshGetLevByNetCd_>(KshGetLevByNetCd),
    ExportOf<molvex::KshGetRMByCdSte_>(KshGetRMByCdSte),
    ExportOf<molvex::KshGetOrgRcd_>(KshGetOrgByEdrpou),
    ExportOf<molvex::fillKshTmpS_>(FillKshTmpS),
    ExportOf<molvex::_Import_FPO>(ImportFpo),
    ExportOf<molvex::KshGetNetCdByCdSteAndYear_>(KshGetNetCdByCdSteAndYear),
    ExportOf<molvex::KshGetNetCdByCdSteAndYearTopLevel_>(KshGetNetCdByCdSteAndYearTopLevel),
    ExportOf<molvex::DeleteFromKshDistrInFlow_>(DeleteFromKshDistrInFlow),
    ExportOf<molvex::KshSumYearOnParams_>(KshSumYearOnParams),
    {},
};
static_assert(std::size(g_exports) == 11);

}  // namespace
}  // namespace velta::network

// The main procedure ignores its arguments; Tervane finds the refresh in the loaded image.
int _DornMain(int, char**) {  // NOLINT(bugprone-reserved-identifier)
    return velta::network::RunKshOrgNet();
}
extern "C" __attribute__((visibility("default"))) int RefreshDsrOrg(int32_t site) {
    return velta::network::RefreshDsrOrg(site);
}

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = velta::network::g_exports,
    .lifetimeTables = velta::network::g_openOrder,
    .linkedDictionaries = velta::network::g_linkedDictionaries,
    .init = velta::network::CreateStatementTables,
    .closeOrder = velta::network::g_closeOrder,
    .keepsTable = velta::network::KeepsTable,
};
