// Keltrin: the obligations function library. Its record, export list, lifetime and temporary
// tables and start-up steps.
#include "velta/module.h"

#include <iterator>

#include "analytics_lines.h"
#include "basis_combo.h"
#include "basis_documents.h"
#include "card_sum_setting.h"
#include "commitment_iterators.h"
#include "commitment_kekv.h"
#include "dictionaries.h"
#include "kekv_adding.h"
#include "kekv_combo_form.h"
#include "kekv_combo_set.h"
#include "marks.h"
#include "obligation_functions/exports.h"
#include "obligation_iterators.h"
#include "obligation_tables.h"
#include "payment_groups.h"
#include "register_selection.h"
#include "row_reader.h"
#include "velta/tables.h"

VELTA_MODULE_RECORD("Keltrin", "РЕЕСТР ОБЯЗАТЕЛЬСТВ, Функции", "RUB", Direct)

namespace velta::keltrin {
namespace {

namespace keltrin = decl::keltrin;
namespace ob = obligations;

// These tables go to the frame through kModuleFrame. The iterators and the line-adding code
// select, read and write RubFin, RubFKEK and BnkDocR without opening them, and the group walks use
// RfoGrp's fields and buffer. A table that new code touches in the same way has to be listed here
// too.
TableDescr* const g_lifetimeTables[] = {
    &ob::g_rubRecTable, &ob::g_rubKekvTable, &ob::g_rubDTable,     &ob::g_rubFkekTable,   &ob::g_rubFinTable,
    &ob::g_rfoGrpTable, &ob::g_bnkDocRTable, &ob::g_fDocSPayTable, &ob::g_prdDocUsrTable, &ob::g_finAnlTable};

// The editors' tables, seen by name: the frame opens TFinAnl, these follow it.
TableDescr* const g_editorTables[] = {&ob::g_tmKekvTable, &ob::g_tRubFkekTable};
constexpr uint32_t kTemporaryOpen = 2 | kOpenTemporaryTable;

// Runs over the same array as Term, so a table added to g_editorTables is both opened and closed
// without further changes. TFinAnl is left out because the frame handles it as its temporaryTable.
void Init() {
    for (TableDescr* table : g_editorTables) rt::XOpenEx(table, kTemporaryOpen);
}

// Undoes Init in reverse: the row readers are closed first, while the temporary tables are still
// open, then the tables themselves. The lifetime tables are not closed here, since they are handed
// to the frame.
void Term() {
    CloseRowReaders();
    for (TableDescr* table : g_editorTables) rt::XClose(table);
}

// Each entry ties a procedure's declaration in decl::keltrin to the function that carries it out,
// so the type of the declaration and that of the function meet in one place. The empty entry
// closes the list and has to stay last.
const ExportEntry g_exports[] = {
    ExportOf<keltrin::f_cmbAddItemRD_>(f_cmbAddItemRD_),
    ExportOf<keltrin::f_cmbAddItemRDFin_>(f_cmbAddItemRDFin_),
    ExportOf<keltrin::f_GetDogISm_>(f_GetDogISm_),
    ExportOf<keltrin::FB_GetKEKVCd_>(FB_GetKEKVCd_),
    ExportOf<keltrin::FB_GetKEKVNpp_>(FB_GetKEKVNpp_),
    ExportOf<keltrin::FB_GetFirst_>(FB_GetFirst_),
    ExportOf<keltrin::f_Fb_GetNext_>(f_Fb_GetNext_),
    ExportOf<keltrin::f_Fb_GetFbDate_>(f_Fb_GetFbDate_),
    ExportOf<keltrin::f_Fb_GetKAgId_>(f_Fb_GetKAgId_),
    ExportOf<keltrin::f_Fb_GetFirstKEKV_>(f_Fb_GetFirstKEKV_),
    ExportOf<keltrin::f_Fb_GetNextKEKV_>(f_Fb_GetNextKEKV_),
    ExportOf<keltrin::f_Fb_GetKEKVSm_>(f_Fb_GetKEKVSm_),
    ExportOf<keltrin::f_Fb_GetKEKVSmOpl_>(f_Fb_GetKEKVSmOpl_),
    ExportOf<keltrin::f_Fb_GetUbID_>(f_Fb_GetUbID_),
    ExportOf<keltrin::f_Ub_GetFirst_>(f_Ub_GetFirst_),
    ExportOf<keltrin::f_Ub_GetNext_>(f_Ub_GetNext_),
    ExportOf<keltrin::f_Ub_GetKAgId_>(f_Ub_GetKAgId_),
    ExportOf<keltrin::f_Ub_GetDcCd_>(f_Ub_GetDcCd_),
    ExportOf<keltrin::f_Ub_GetDcDate_>(f_Ub_GetDcDate_),
    ExportOf<keltrin::f_Ub_GetDcSm_>(f_Ub_GetDcSm_),
    ExportOf<keltrin::f_Ub_GetDcTpCd_>(f_Ub_GetDcTpCd_),
    ExportOf<keltrin::f_Ub_GetDcId_>(f_Ub_GetDcId_),
    ExportOf<keltrin::f_Ub_GetUbDate_>(f_Ub_GetUbDate_),
    ExportOf<keltrin::f_Ub_GetFirstKEKV_>(f_Ub_GetFirstKEKV_),
    ExportOf<keltrin::f_Ub_GetNextKEKV_>(f_Ub_GetNextKEKV_),
    ExportOf<keltrin::f_Ub_GetKEKVSm_>(f_Ub_GetKEKVSm_),
    ExportOf<keltrin::f_Ub_GetKEKVCd_>(f_Ub_GetKEKVCd_),
    ExportOf<keltrin::f_Ub_GetKEKVNpp_>(f_Ub_GetKEKVNpp_),
    ExportOf<keltrin::f_Ub_GetOther_>(f_Ub_GetOther_),
    ExportOf<keltrin::f_Ub_GetPredm_>(f_Ub_GetPredm_),
    ExportOf<keltrin::UB_Anl_First_>(UB_Anl_First_),
    ExportOf<keltrin::UB_Anl_Next_>(UB_Anl_Next_),
    ExportOf<keltrin::UB_Anl_GetSm_>(UB_Anl_GetSm_),
    ExportOf<keltrin::UB_Anl_SetSm_>(UB_Anl_SetSm_),
    ExportOf<keltrin::FB_Anl_First_>(FB_Anl_First_),
    ExportOf<keltrin::FB_Anl_Next_>(FB_Anl_Next_),
    ExportOf<keltrin::FB_Anl_GetSm_>(FB_Anl_GetSm_),
    ExportOf<keltrin::FB_Anl_SetSm_>(FB_Anl_SetSm_),
    ExportOf<keltrin::f_UB_AddKEKV_>(f_UB_AddKEKV_),
    ExportOf<keltrin::f_FB_AddKEKV_>(f_FB_AddKEKV_),
    ExportOf<keltrin::f_UB_GetGrpFlag_>(f_UB_GetGrpFlag_),
    ExportOf<keltrin::f_UB_GetRegInfo_>(f_UB_GetRegInfo_),
    ExportOf<keltrin::f_FB_GetBnkDocInfo_>(f_FB_GetBnkDocInfo_),
    ExportOf<keltrin::f_Ub_GetRstNmr_>(f_Ub_GetRstNmr_),
    ExportOf<keltrin::f_Fb_GetRstNmr_>(f_Fb_GetRstNmr_),
    ExportOf<keltrin::f_Fb_GetFbRegNum_>(f_Fb_GetFbRegNum_),
    ExportOf<keltrin::f_Fb_GetFbRegDat_>(f_Fb_GetFbRegDat_),
    ExportOf<keltrin::f_Fb_Grp_GetSm_>(f_Fb_Grp_GetSm_),
    ExportOf<keltrin::f_Fb_Grp_GetFin_>(f_Fb_Grp_GetFin_),
    ExportOf<keltrin::f_Fb_Grp_GetBnk_>(f_Fb_Grp_GetBnk_),
    ExportOf<keltrin::f_RubKEKVGetInfo_>(f_RubKEKVGetInfo_),
    ExportOf<keltrin::f_RubKEKVGetSize_>(f_RubKEKVGetSize_),
    ExportOf<keltrin::f_RubKEKVDiction_>(f_RubKEKVDiction_),
    ExportOf<keltrin::b_RubKEKVProc_>(b_RubKEKVProc_),
    ExportOf<keltrin::f_RfoSelectInfo_>(f_RfoSelectInfo_),
    ExportOf<keltrin::UB_IsMarkedId_>(UB_IsMarkedId_),
    ExportOf<keltrin::UB_IsMarkedIdR_>(UB_IsMarkedIdR_),
    ExportOf<keltrin::FB_IsMarkedIdF_>(FB_IsMarkedIdF_),
    {},
};
// 58 procedures and the empty closing entry make 59. An export added or dropped without changing
// this number stops the build, so a line lost by accident is noticed. The check covers the count
// only, not the order or the pairing of entries.
static_assert(std::size(g_exports) == 59);

}  // namespace
}  // namespace velta::keltrin

// The editors' temporary tables, one per name in the process: Keltrin reads the legal-commitment
// editor's tmKEKV and the obligation editor's analytics tree by their names.
velta::TableDescr velta::obligations::g_tmKekvTable = velta::obligations::CommitmentKekvTable("tmKEKV");
// The name is what ties this description to the editor's tree, so it must stay the same as the one
// the editor uses. Unlike tmKEKV, this table stands in neither list above: here it is only
// defined.
velta::TableDescr velta::obligations::g_anlTreeTable = velta::obligations::AnalyticsTreeTable("SysVFAnlT");

// Everything the frame needs to know of the module: its exports, the tables it handles, the
// dictionaries and the two hooks. The designated initialisers must keep the order in which
// ModuleFrame declares its members, or the code does not compile.
const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = velta::keltrin::g_exports,
    .lifetimeTables = velta::keltrin::g_lifetimeTables,
    .linkAtStartup = true,
    .linkedDictionaries = velta::keltrin::g_linkedDictionaries,
    .init = velta::keltrin::Init,
    .term = velta::keltrin::Term,
    .temporaryTable = &velta::obligations::g_tFinAnlTable,
};
