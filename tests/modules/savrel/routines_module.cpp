// TestSavrelRoutines: Savrel's routines with a module state of their own, callable by name.
#include <memory>

#include "closed_flag.h"
#include "commitment_analytics.h"
#include "commitment_exchange.h"
#include "commitment_postings.h"
#include "commitment_routines.h"
#include "dictionaries.h"
#include "distribution_check.h"
#include "document_callback.h"
#include "document_card.h"
#include "document_form.h"
#include "document_run.h"
#include "kekv_groups.h"
#include "kekv_lines.h"
#include "kekv_page.h"
#include "obligation_list.h"
#include "obligation_tables.h"
#include "obligations_page.h"
#include "post_documents.h"
#include "posted_mark_list.h"
#include "query_by_key.h"
#include "rate_dialog.h"
#include "routines_exports.h"
#include "statements.h"
#include "table_definition.h"
#include "validity_period.h"
#include "velta/abi/procs/quentar.h"
#include "velta/module.h"
#include "velta/module_base.h"
#include "velta/proc.h"
#include "velta/tables.h"

// Makes Savrel's commitment routines and their global state callable by name from a test, inside
// one loadable module. A test fills the record buffers and settings through the pointers that the
// accessors return, calls a routine through the export table, then reads the same globals back.
// Routines whose signature already suits go into the table directly, and the rest get a thin
// wrapper that adapts references, enums or current-record positioning. Everything works on one set
// of globals, so what one call leaves behind is the starting point of the next.
VELTA_MODULE_RECORD("TestSavrelRoutines", "TEST SAVREL ROUTINES", "TST", Direct)

namespace {

namespace test_savrel_routines = velta::decl::test_savrel_routines;
namespace ob = velta::obligations;
namespace sv = velta::savrel;

// The initialiser is positional and must follow the field order of SavrelState. Several
// neighbouring fields are TableDescr pointers, so swapping two of them would still compile and
// hand a test the wrong table.
velta::test::SavrelState* State() {
    static velta::test::SavrelState state = {
        &ob::g_rubRec,       &ob::g_rubD,        &ob::g_commitmentKekv, &ob::g_commitmentHeader, &ob::g_rubRecTable,
        &ob::g_rubDTable,    &ob::g_tmKekvTable, &ob::g_rubAnlTable,    &ob::g_rubAnl,           &ob::g_anlTree,
        &ob::g_anlTreeTable, &ob::g_finAnl,      &ob::g_tFinAnlTable};
    return &state;
}

// This accessor and the ones after it return the address of the live global, not a copy: a value
// written through the pointer is what the next routine works with. Leftovers from an earlier call
// stay until the test assigns an empty value.
velta::savrel::CommitmentEditor* Editor() { return &sv::g_editor; }
velta::savrel::DocumentRun* Run() { return &sv::g_run; }
velta::obligations::ObligationCargo* Cargo() { return &sv::g_cargo; }
velta::savrel::KekvLineFields* KekvFields() { return &sv::g_kekvFields; }
velta::savrel::SaveContext* SaveContext() { return &sv::g_saveContext; }
velta::savrel::WorkingValues* Working() { return &sv::g_working; }

// The static pointer keeps the tree open between calls, so a test can open it, run several
// routines and close it later. Closing when none is open does nothing.
void CardTree(uint8_t open) {
    static std::unique_ptr<sv::RunCardTree> tree;
    // The old tree must be gone before the new one is built. Assigning the result of make_unique
    // alone would construct the second tree while the first still exists, so opening twice would
    // overlap them.
    tree.reset();
    if (open != 0) tree = std::make_unique<sv::RunCardTree>();
}
uint8_t* PrwEditing() { return &sv::g_prwEditing; }

void GroupLines() {
    velta::TableDescr& lines = ob::g_tmKekvTable;
    // The same table is passed in both table roles, so the group sums land in the KEKV_SmSCRK
    // column of the lines themselves. The four fields go by position: code, sum, group, group sum.
    ob::FillScrkSums(sv::sql::kKekvGroup, lines, &lines,
                     {ob::FieldOf(lines, "KEKV_KEKRcd"), ob::FieldOf(lines, "KEKV_Sm"),
                      ob::FieldOf(lines, "KEKV_RcdSCRK"), ob::FieldOf(lines, "KEKV_SmSCRK")});
}

void RunScript(uint8_t* refuse, uint8_t option, int32_t stage) {
    sv::RunUobPreTrScript(refuse, option, static_cast<ob::ScriptStage>(stage));
}
// The dialog lives for one Run, and its result reaches the caller through the field behind sum: a
// rate of 27.5 on 2000 leaves 55000 there after OK, while cancel leaves 2000.
int RateDialog(uint8_t currency, uint8_t companion, velta::MeroFD* rate, velta::MeroFD* sum) {
    sv::CRubGetCursDlg dialog(currency, companion, rate, sum);
    return dialog.Run();
}

int QueryByKey(velta::TableDescr* table, uint8_t index) { return sv::QueryByKey(*table, index); }
const char* FinListText(int serverType, int majorVersion) {
    return sv::ObligationListStatement(serverType, majorVersion).text;
}
// Every obligation found is returned through the same row buffer, so a caller that compares two
// rows must copy the first before asking for the second.
const sv::ObligationRow* FinRow(int32_t obligation) {
    return sv::PositionUobFinList(obligation) ? &sv::g_obligationRow : nullptr;
}
sv::ObligationSums* FinTotals() { return &sv::g_obligationTotals; }
void Exchange(int32_t mode, int32_t direction) { ob::UobExchange(sv::sql::kKekvLines, mode, direction); }

// The marking and the close or open call must use the same list number, otherwise the marked
// commitments would not be the ones processed.
constexpr uint32_t kMarkList = 1704;

// The key goes into the shared record buffer, so g_rubRec.rcd is overwritten even when no such
// commitment exists. Check the result before using the record.
bool PositionCommitment(int32_t rcd) {
    velta::rt::XSelectIndex(&ob::g_rubRecTable, 2);
    ob::g_rubRec.rcd = rcd;
    return velta::rt::XFastGetKey(&ob::g_rubRecTable, __FILE_NAME__, __LINE__) != 0;
}

// Marking moves the table from record to record, so the current commitment is positioned last,
// just before the routine that works on it. Marked ids that are not found are skipped; if the
// current one is not found, nothing is closed or opened, though the marks are already set.
void CloseOpen(int32_t current, const int32_t* marked, int count, uint8_t close) {
    static velta::rt::Proxy<velta::decl::quentar::s_MarkRecord_> s_MarkRecord_;
    for (int i = 0; i < count; ++i)
        if (PositionCommitment(marked[i])) s_MarkRecord_(kMarkList, &ob::g_rubRecTable, 1, 0);
    if (PositionCommitment(current)) sv::UobCloseOpen(close, 1, &ob::g_rubRecTable, kMarkList);
}

// A list whose records carry the posted mark.
velta::test::PostedMarkRow g_listRow;
// Both fields point into g_listRow, so a record read from the list appears there and an insert
// takes its values from there. The row therefore has to live as long as the table.
velta::MeroFD g_listRcdField = ob::StoredField("tRubList_Rcd", nullptr, &g_listRow.rcd, ob::kInt32);
velta::MeroFD g_listMarkField = ob::StoredField("RUBREC_MB", "Признак в гл.журн.", &g_listRow.posted, ob::kByte);
constexpr velta::FieldList g_listFields = velta::FieldsOf(g_listRcdField, g_listMarkField);
velta::TableDescr g_listTable =
    ob::TableDefinition("tRubList_TST", nullptr, velta::kTableTemporary, g_listFields, nullptr, nullptr);

int UndoMark(uint8_t state, uint8_t redo, uint8_t gone, uint8_t* mark) {
    return velta::test::UndoOnPostedMarkList<ob::CRubRecUndo>(&g_listTable, g_listRow, state, redo, gone, mark);
}

// Tables absent from this list need another opener: the fixture, for instance, opens tFinAnl and
// the payments table itself and closes them in TearDown. finAnl here and tFinAnl are different
// tables.
velta::TableDescr* const g_lifetimeTables[] = {&ob::g_rubDTable,      &ob::g_rubRecTable, &ob::g_rubKekvTable,
                                               &ob::g_prdDocUsrTable, &ob::g_rubFinTable, &ob::g_finAnlTable};

// Each entry ties a declaration from routines_exports.h to the function that serves it, so a new
// export needs both. Add it before the empty entry, which ends the array.
const velta::ExportEntry g_exports[] = {
    velta::ExportOf<test_savrel_routines::f_State_>(State),
    velta::ExportOf<test_savrel_routines::f_QueryByKey_>(QueryByKey),
    velta::ExportOf<test_savrel_routines::f_FindModuleBase_>(velta::rt::XFindModuleBase),
    velta::ExportOf<test_savrel_routines::f_Exchange_>(Exchange),
    velta::ExportOf<test_savrel_routines::f_WriteRecord_>(sv::UobWriteRecord),
    velta::ExportOf<test_savrel_routines::f_Delete_>(sv::UobDelete),
    velta::ExportOf<test_savrel_routines::f_Save_>(sv::SaveUobDocument),
    velta::ExportOf<test_savrel_routines::f_Editor_>(Editor),
    velta::ExportOf<test_savrel_routines::f_SaveContext_>(SaveContext),
    velta::ExportOf<test_savrel_routines::f_GroupLines_>(GroupLines),
    velta::ExportOf<test_savrel_routines::f_ValidityPeriod_>(sv::UobValidityPeriod),
    velta::ExportOf<test_savrel_routines::f_CloseOpen_>(CloseOpen),
    velta::ExportOf<test_savrel_routines::f_UndoMark_>(UndoMark),
    velta::ExportOf<test_savrel_routines::f_EditPostings_>(sv::EditUobPostings),
    velta::ExportOf<test_savrel_routines::f_SavePostings_>(sv::SaveUobPrwParams),
    velta::ExportOf<test_savrel_routines::f_SaveRubPrwExt_>(sv::f_SaveRubPrwExt_),
    velta::ExportOf<test_savrel_routines::f_PrwEditing_>(PrwEditing),
    velta::ExportOf<test_savrel_routines::f_Run_>(Run),
    velta::ExportOf<test_savrel_routines::f_Cargo_>(Cargo),
    velta::ExportOf<test_savrel_routines::f_Callback_>(sv::UobDocCallback),
    velta::ExportOf<test_savrel_routines::f_Check_>(sv::CheckUobDistribution),
    velta::ExportOf<test_savrel_routines::f_CardTree_>(CardTree),
    velta::ExportOf<test_savrel_routines::f_LoadCardSums_>(sv::LoadUobFinAnlSums),
    velta::ExportOf<test_savrel_routines::f_RecalcCardSums_>(sv::RecalcUobAnlSums),
    velta::ExportOf<test_savrel_routines::f_Working_>(Working),
    velta::ExportOf<test_savrel_routines::f_CardDataSet_>(sv::f_GetCurUrAnlDataset_),
    velta::ExportOf<test_savrel_routines::f_KekvFields_>(KekvFields),
    velta::ExportOf<test_savrel_routines::f_NextKekvNumber_>(sv::NextUobKekvNpp),
    velta::ExportOf<test_savrel_routines::f_DayKekvNumber_>(sv::GetNextRubKEKNpp),
    velta::ExportOf<test_savrel_routines::f_ValidateKekvLine_>(sv::ValidateUobKekvLine),
    velta::ExportOf<test_savrel_routines::f_RecalcDocSum_>(sv::RecalcUobDocSum),
    velta::ExportOf<test_savrel_routines::f_FinListText_>(FinListText),
    velta::ExportOf<test_savrel_routines::f_FinRow_>(FinRow),
    velta::ExportOf<test_savrel_routines::f_FinTotals_>(FinTotals),
    velta::ExportOf<test_savrel_routines::f_SyncClosed_>(sv::SyncUobClosedFlag),
    velta::ExportOf<test_savrel_routines::f_FinPage_>(sv::UobFinPageProc),
    velta::ExportOf<test_savrel_routines::f_InsDoc_>(sv::f_FinUob_InsDoc_),
    velta::ExportOf<test_savrel_routines::f_EditDoc_>(sv::f_FinUob_EditDoc_),
    velta::ExportOf<test_savrel_routines::f_CopyDoc_>(sv::f_FinUob_CopyDoc_),
    velta::ExportOf<test_savrel_routines::f_FillCard_>(sv::FillUobDocCard),
    velta::ExportOf<test_savrel_routines::f_RunScript_>(RunScript),
    velta::ExportOf<test_savrel_routines::f_RateDialog_>(RateDialog),
    velta::ExportOf<test_savrel_routines::f_FormEvent_>(sv::UobDocumentProc),
    {},
};

}  // namespace

// These three tables get their definitions here, under names of this module's own. The arrays
// above only take their addresses, so it does no harm that the descriptors are defined after them.
velta::TableDescr velta::obligations::g_tmKekvTable = velta::obligations::CommitmentKekvTable("tmKEKV_SVT");
velta::TableDescr velta::obligations::g_rubAnlTable = velta::obligations::AnalyticsSumsTable("tRubAnl_SVT");
velta::TableDescr velta::obligations::g_anlTreeTable = velta::obligations::AnalyticsTreeTable("SysVFAnlT_SVT");

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = g_exports, .lifetimeTables = g_lifetimeTables, .temporaryTable = &ob::g_tmKekvTable};
