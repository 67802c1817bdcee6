// Brasko: the procedure library of the register of financial obligations. Its record, export
// list, lifetime tables and start-up steps.
#include "velta/module.h"
#include "analytics_page.h"
#include "bank_list.h"
#include "dictionaries.h"
#include "editor_procedures.h"
#include "financial_obligations/exports.h"
#include "journal_build.h"
#include "kekv_breakdown.h"
#include "module_settings.h"
#include "obligation_tables.h"
#include "payment_links.h"
#include "posting_params.h"
#include "selection.h"
#include "table_definition.h"
#include "velta/abi/procs/brisel.h"
#include "velta/proxies.h"

// Registers the library with the runtime and hands it one frame holding the exports, tables,
// dictionaries and start and stop steps. Init creates the RubFin data set and Term releases it
// under the same name, while the tables are managed through the frame's lists. The shared
// obligation code reaches this module's temporary tables through the variables defined here.
VELTA_MODULE_RECORD("Brasko", "ФИНАНСОВЫЕ ОБЯЗАТЕЛЬСТВА", "FIN", Direct)

namespace velta::brasko {
namespace {

namespace brasko = decl::brasko;
namespace ob = obligations;

constexpr const char* kDataSetName = "RubFin";

// The work block is a table of one field whose storage is this variable, so the value is read and
// written in place.
int32_t g_workBlockValue;
MeroFD g_workBlockField = ob::StoredField("WrkBlock_Val", nullptr, &g_workBlockValue, ob::kInt32);
constexpr FieldList g_workBlockList = FieldsOf(g_workBlockField);
TableDescr g_workBlock = ob::TableDefinition("WrkBlock_FIN", nullptr, kTableBlock7, g_workBlockList, nullptr, nullptr);

TableDescr* const g_lifetimeTables[] = {&ob::g_rubRecTable, &ob::g_rubKekvTable, &ob::g_rubFkekTable,
                                        &ob::g_rubFinTable, &ob::g_bnkDocRTable, &ob::g_fDocSPayTable,
                                        &ob::g_finAnlTable, &ob::g_rfoGrpTable,  &ob::g_prdDocUsrTable};
// Holds the same nine tables as g_lifetimeTables, but with the group and analytics tables moved to
// the front. A table added to one list needs a place in the other.
TableDescr* const g_closeOrder[] = {&ob::g_rfoGrpTable,  &ob::g_finAnlTable,   &ob::g_rubRecTable,
                                    &ob::g_rubKekvTable, &ob::g_rubFkekTable,  &ob::g_rubFinTable,
                                    &ob::g_bnkDocRTable, &ob::g_fDocSPayTable, &ob::g_prdDocUsrTable};

rt::ConstructorProxy<decl::brisel::s_UF_GenerateFD_, rt::CountAt::Before> s_UF_GenerateFD_;
// Names the generating procedure as its partner and uses the same CountAt, so creation and
// destruction are counted alike.
rt::DestructorProxy<decl::brisel::s_UF_DestroyFD_, decl::brisel::s_UF_GenerateFD_, rt::CountAt::Before> s_UF_DestroyFD_;

void Init() { s_UF_GenerateFD_(nullptr, kDataSetName, 0); }
// Both lists are closed while the data set still exists; it is destroyed last.
void Term() {
    CloseBnkDocList();
    CloseJrnCnt();
    s_UF_DestroyFD_(nullptr, kDataSetName);
}

// ExportOf ties each function to its shared declaration. The empty entry ends the list, so new
// exports go above it.
const ExportEntry g_exports[] = {
    ExportOf<brasko::f_RubFinInsDoc_>(f_RubFinInsDoc_),
    ExportOf<brasko::f_RubFinEdtDoc_>(f_RubFinEdtDoc_),
    ExportOf<brasko::f_RubFinDelDoc_>(f_RubFinDelDoc_),
    ExportOf<brasko::f_RubFinSelDoc_>(f_RubFinSelDoc_),
    ExportOf<brasko::f_RubFinSelDocEx_>(f_RubFinSelDocEx_),
    ExportOf<brasko::f_CreateRubFinLnk_>(f_CreateRubFinLnk_),
    ExportOf<brasko::f_Fin_StdRes_Init_>(f_Fin_StdRes_Init_),
    ExportOf<brasko::s_LoadBAcCargoFinOb_>(s_LoadBAcCargoFinOb_),
    ExportOf<brasko::f_IsBnkInGrp_>(f_IsBnkInGrp_),
    ExportOf<brasko::f_UpdateRfoGrpEdit_>(f_UpdateRfoGrpEdit_),
    ExportOf<brasko::f_LoadTRubFKEK_>(f_LoadTRubFKEK_),
    ExportOf<brasko::f_ReloadRfoAnl_>(f_ReloadRfoAnl_),
    ExportOf<brasko::f_SetBnkDocLst_>(f_SetBnkDocLst_),
    ExportOf<brasko::f_SaveFinPrwExt_>(f_SaveFinPrwExt_),
    {},
};

}  // namespace
}  // namespace velta::brasko

// Temporary tables and blocks are one table per name in the process, and the legal-commitment editor
// keeps tables of these names too: Brasko's carry its code.
velta::TableDescr velta::obligations::g_tmKekvTable = velta::obligations::CommitmentKekvTable("tmKEKV_FIN");
velta::TableDescr velta::obligations::g_rubAnlTable = velta::obligations::AnalyticsSumsTable("tRubAnl_FIN");

// Only g_rubAnlTable is passed as the temporary table; g_tmKekvTable is not in the frame, and the
// prefill opens it when it finds it closed.
const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = velta::brasko::g_exports,
    .lifetimeTables = velta::brasko::g_lifetimeTables,
    .linkAtStartup = true,
    .linkedDictionaries = velta::brasko::g_linkedDictionaries,
    .init = velta::brasko::Init,
    .term = velta::brasko::Term,
    .workBlock = &velta::brasko::g_workBlock,
    .temporaryTable = &velta::obligations::g_rubAnlTable,
    .closeOrder = velta::brasko::g_closeOrder,
};
