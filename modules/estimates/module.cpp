// Tervane: the estimate module. Its record, export list and tables.
#include "velta/module.h"

#include <iterator>

#include "access_check.h"
#include "code_lookups.h"
#include "combos.h"
#include "dictionaries.h"
#include "estimate_import.h"
#include "estimate_sum.h"
#include "estimate_tables.h"
#include "estimates_window.h"
#include "expenditure_list.h"
#include "exports.h"
#include "settings.h"
#include "velta/abi/main_procedure.h"
#include "working_rows.h"

VELTA_MODULE_RECORD("TERVANE", "Ведение сметы", "KSH", Direct)

namespace velta::estimates {
namespace {

namespace t = decl::tervane;

uint8_t GetNstrDtl() { return ReadDetailKind(); }

// Through the linker, as another module would call it.
int32_t ImportChangesByName(void* script, int32_t* count, uint8_t mode) {
    static rt::Proxy<t::_Import_ChngSmt> importChanges;
    return importChanges(script, count, mode);
}

TableDescr* const g_tables[] = {&g_tervaneTable,   &g_kshDetTable,  &g_kshChangesTable, &g_kshChngDetTable,
                                &g_kshDetSttTable, &g_kshTmpDTable, &g_kshCelTable,     &g_chngCelTable};
TableDescr* const g_closeOrder[] = {&g_kshTmpDTable, &g_kshDetSttTable, &g_kshChngDetTable, &g_kshChangesTable,
                                    &g_kshDetTable,  &g_tervaneTable,   &g_kshCelTable,     &g_chngCelTable};

const ExportEntry g_exports[] = {
    ExportOf<t::f_ProcTervaneExpend_>(ProcTervaneExpend),
    ExportOf<t::f_ProcTervaneRevenues_>(ProcTervaneRevenues),
    ExportOf<t::f_BuildTmpD_>(BuildTmpD),
    ExportOf<t::f_ClearTmpD_>(ClearTmpD),
    ExportOf<t::f_GetNstrDtl_>(GetNstrDtl),
    ExportOf<t::f_GetKEKVRcd_>(KekvRecord),
    ExportOf<t::f_GetKPKVRcd_>(KpkvRecord),
    ExportOf<t::f_GetKDBRcd_>(RevenueCodeRecord),
    ExportOf<t::b_KshKEKVCmbProc_>(KshKEKVCmbProc),
    ExportOf<t::b_KshKPKCmbProc_>(KshKPKCmbProc),
    ExportOf<t::b_KshImpKPKCmbProc_>(KshImpKPKCmbProc),
    ExportOf<t::b_KshOrgCmbProc_>(KshOrgCmbProc),
    ExportOf<t::b_KshKDBCmbProc_>(KshKDBCmbProc),
    ExportOf<t::_Import_Smt_>(ImportEstimates),
    ExportOf<t::f_Import_ChngSmt>(ImportChangesByName),
    ExportOf<t::_Import_ChngSmt>(ImportChanges),
    ExportOf<t::f_cmbAddItemKshOrg>(CmbAddItemKshOrg),
    ExportOf<t::f_KshSelKPKforReport_>(KshSelKPKforReport),
    ExportOf<t::f_KshSelOrgForReport_>(KshSelOrgForReport),
    ExportOf<t::AccCompare_>(AccCompare),
    ExportOf<t::GetKshOrgTopLevel>(GetKshOrgTopLevel),
    ExportOf<t::f_KshSumSmAndCh_>(KshSumSmAndCh),
    ExportOf<t::f_KshSelKPKforReportEdt_>(KshSelKPKforReportEdt),
    {},
};
static_assert(std::size(g_exports) == 24);

}  // namespace
}  // namespace velta::estimates

// The module's main entry does nothing: the host reaches the module through its exports.
int _DornMain(int, char**) {  // NOLINT(bugprone-reserved-identifier)
    return 0;
}

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = velta::estimates::g_exports,
    .lifetimeTables = velta::estimates::g_tables,
    .linkedDictionaries = velta::estimates::g_linkedDictionaries,
    .closeOrder = velta::estimates::g_closeOrder,
};
