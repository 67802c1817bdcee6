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
#include "estimates/exports.h"
#include "estimates_window.h"
#include "expenditure_list.h"
#include "settings.h"
#include "velta/abi/main_procedure.h"
#include "working_rows.h"

VELTA_MODULE_RECORD("TERVANE", "Ведение сметы", "KSH", Direct)

namespace velta::estimates {
namespace {

namespace tervane = decl::tervane;

uint8_t GetNstrDtl() { return ReadDetailKind(); }

// Through the linker, as another module would call it.
int32_t ImportChangesByName(void* script, int32_t* count, uint8_t mode) {
    // The proxy names _Import_ChngSmt, which g_exports maps to ImportChanges, so both exported
    // names lead to the same import with the same arguments. Without that entry in the table this
    // call would lose its target in this module.
    static rt::Proxy<tervane::_Import_ChngSmt> importChanges;
    return importChanges(script, count, mode);
}

// Holds the same eight tables as g_closeOrder; a table added to one list needs its place in the
// other too.
TableDescr* const g_tables[] = {&g_tervaneTable,   &g_kshDetTable,  &g_kshChangesTable, &g_kshChngDetTable,
                                &g_kshDetSttTable, &g_kshTmpDTable, &g_kshCelTable,     &g_chngCelTable};
// The first six are g_tables' first six reversed: working rows and detail tables come before the
// change and estimate headers, g_tervaneTable last of them. The two Cel tables follow in the same
// order as in g_tables.
TableDescr* const g_closeOrder[] = {&g_kshTmpDTable, &g_kshDetSttTable, &g_kshChngDetTable, &g_kshChangesTable,
                                    &g_kshDetTable,  &g_tervaneTable,   &g_kshCelTable,     &g_chngCelTable};

// ExportOf ties a declared entry to the function that serves it, and the two names often differ:
// f_GetKEKVRcd_ is served by KekvRecord. The empty entry at the end closes the list, so new
// exports go above it.
const ExportEntry g_exports[] = {
    ExportOf<tervane::f_ProcTervaneExpend_>(ProcTervaneExpend),
    ExportOf<tervane::f_ProcTervaneRevenues_>(ProcTervaneRevenues),
    ExportOf<tervane::f_BuildTmpD_>(BuildTmpD),
    ExportOf<tervane::f_ClearTmpD_>(ClearTmpD),
    ExportOf<tervane::f_GetNstrDtl_>(GetNstrDtl),
    ExportOf<tervane::f_GetKEKVRcd_>(KekvRecord),
    ExportOf<tervane::f_GetKPKVRcd_>(KpkvRecord),
    ExportOf<tervane::f_GetKDBRcd_>(RevenueCodeRecord),
    ExportOf<tervane::b_KshKEKVCmbProc_>(KshKEKVCmbProc),
    ExportOf<tervane::b_KshKPKCmbProc_>(KshKPKCmbProc),
    ExportOf<tervane::b_KshImpKPKCmbProc_>(KshImpKPKCmbProc),
    ExportOf<tervane::b_KshOrgCmbProc_>(KshOrgCmbProc),
    ExportOf<tervane::b_KshKDBCmbProc_>(KshKDBCmbProc),
    ExportOf<tervane::_Import_Smt_>(ImportEstimates),
    ExportOf<tervane::f_Import_ChngSmt>(ImportChangesByName),
    ExportOf<tervane::_Import_ChngSmt>(ImportChanges),
    ExportOf<tervane::f_cmbAddItemKshOrg>(CmbAddItemKshOrg),
    ExportOf<tervane::f_KshSelKPKforReport_>(KshSelKPKforReport),
    ExportOf<tervane::f_KshSelOrgForReport_>(KshSelOrgForReport),
    ExportOf<tervane::AccCompare_>(AccCompare),
    ExportOf<tervane::GetKshOrgTopLevel>(GetKshOrgTopLevel),
    ExportOf<tervane::f_KshSumSmAndCh_>(KshSumSmAndCh),
    ExportOf<tervane::f_KshSelKPKforReportEdt_>(KshSelKPKforReportEdt),
    {},
};
// 23 exports and the closing empty entry make 24; adding or removing an export means changing this
// number as well.
static_assert(std::size(g_exports) == 24);

}  // namespace
}  // namespace velta::estimates

// The module's main entry does nothing: the host reaches the module through its exports.
int _DornMain(int, char**) {  // NOLINT(bugprone-reserved-identifier)
    return 0;
}

// Hands the host the tables above. Designated initializers have to follow the order in which
// ModuleFrame declares its members, so these lines cannot be rearranged freely.
const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = velta::estimates::g_exports,
    .lifetimeTables = velta::estimates::g_tables,
    .linkedDictionaries = velta::estimates::g_linkedDictionaries,
    .closeOrder = velta::estimates::g_closeOrder,
};
