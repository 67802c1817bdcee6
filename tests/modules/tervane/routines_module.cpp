// TestTervaneRoutines: Tervane's routines with a module state of their own, callable by name.
#include <algorithm>
#include <iterator>
#include <vector>

#include "access_check.h"
#include "annual_sums.h"
#include "card_file_change.h"
#include "cell_distribution.h"
#include "certificate_header.h"
#include "certificate_header_form.h"
#include "change_lines.h"
#include "change_save.h"
#include "checks_monthly.h"
#include "checks_upper_level.h"
#include "detail_grid.h"
#include "detail_sums.h"
#include "dictionaries.h"
#include "document_delete.h"
#include "estimate_detail_window.h"
#include "estimate_edit.h"
#include "estimate_header.h"
#include "estimate_header_form.h"
#include "estimate_tables.h"
#include "export_changes.h"
#include "export_estimates.h"
#include "export_fields.h"
#include "field_scale.h"
#include "filter_state.h"
#include "header_writers.h"
#include "import_parameters_form.h"
#include "level_sums.h"
#include "list_commands.h"
#include "list_delete.h"
#include "list_modes.h"
#include "list_window.h"
#include "posted_rows.h"
#include "posting.h"
#include "routines_exports.h"
#include "settings.h"
#include "sum_control.h"
#include "text_import.h"
#include "velta/abi/procs/quentar.h"
#include "velta/module.h"
#include "working_grid.h"
#include "working_rows.h"

// Wraps the estimate routines of velta::estimates in functions that take plain integers and
// pointers, and lists them in one export table so that tests reach them by name. The wrappers turn
// uint8_t flags into bool, build the references, spans and parameter structs that the routines
// take, and turn bool results into 1 or 0. Many routines work on globals of this module, so a test
// fills those first, mostly through the pointers from State, and calls the routine afterwards. The
// frame at the end hands the exports, the tables and the linked dictionaries to the runtime.
VELTA_MODULE_RECORD("TestTervaneRoutines", "TEST TERVANE ROUTINES", "TST", Direct)

namespace {

namespace test_tervane_routines = velta::decl::test_tervane_routines;
namespace es = velta::estimates;

// Returns addresses of the module's globals, not copies, so what a test writes through them is
// what the routines read on the next call. The initialisers are positional and must keep the order
// of TervaneState's members.
velta::test::TervaneState* State() {
    static velta::test::TervaneState state = {&es::g_tervane, &es::g_kshDet,       &es::g_kshChanges,
                                              &es::g_values,  &es::g_tervaneTable, &es::g_kshDetTable};
    return &state;
}

// The index picks a reader by its place in kSettings: 0 is ReadDetailKind and 3 is
// GetCheckStrOnDir. The settings test passes these numbers, so a new reader belongs at the end. An
// index outside the table gives 0, which a caller can't tell from a setting that reads as 0.
uint8_t Setting(int32_t setting) {
    constexpr uint8_t (*kSettings[])() = {es::ReadDetailKind, es::GetCheckLim, es::GetCheckSumY, es::GetCheckStrOnDir};
    return setting >= 0 && setting < static_cast<int32_t>(std::size(kSettings)) ? kSettings[setting]() : 0;
}

// Table 0 is the estimate header and any other value the certificate header; a nonzero insert adds
// the record, and 0 updates it.
uint8_t WriteHeader(uint8_t table, uint8_t insert, int32_t record) {
    if (table == 0) return insert != 0 ? es::g_tervaneHeader.Insert(record) : es::g_tervaneHeader.Update(record);
    return insert != 0 ? es::g_certificateHeader.Insert(record) : es::g_certificateHeader.Update(record);
}

// Packs both parts of the answer into one int: the mode in the low byte and the right to edit as
// 256. Mode 2 with the right to edit comes back as 258, without it as 2. This can be taken apart
// again only while modes stay within 0 to 255.
int ListAccess(uint8_t central, uint8_t topLevel, uint8_t savedMode) {
    const es::ListAccess access = es::ListAccessFor(central != 0, topLevel != 0, savedMode);
    return access.mode + (access.mayEdit ? 256 : 0);
}

void UpdateListMenu(const es::ListMenuState* state) { es::UpdateEstimateListMenu(*state); }
int RunImportParameterForm(uint8_t changes) { return es::RunImportParameterForm(changes != 0); }

int DeleteDocumentData(uint8_t isChange, int32_t header) { return es::DeleteDocumentData(isChange != 0, header); }

// The line is bound to a reference, so it must not be null. The three last parameters become the
// routine's options struct by position, so their order matters.
uint8_t EnterChange(es::ChangeLine* line, int32_t column, int64_t value, uint8_t annualAllowed, uint8_t monthlyEstimate,
                    const char* kekvCode) {
    return es::EnterChange(*line, column, value, {annualAllowed != 0, monthlyEstimate != 0, kekvCode}) ? 1 : 0;
}

// The cast reads the caller's numbers as one es::SumRow, so the array must be as long as that
// struct and follow the order of its members; nothing here checks the length.
void FollowMonths(int64_t* sums, int32_t column, uint8_t annualAllowed) {
    es::FollowMonths(*reinterpret_cast<es::SumRow*>(sums), column, annualAllowed != 0);
}

// Copies as many totals as the routine returns into the caller's buffer, which must have room for
// them. The count must not be negative, because the cast to size_t would turn -1 into a huge
// length.
void ColumnTotals(const es::TotalledRow* rows, int32_t count, int32_t width, int64_t* totals) {
    const std::vector<int64_t> sums = es::ColumnTotals({rows, static_cast<size_t>(count)}, width);
    std::copy(sums.begin(), sums.end(), totals);
}

// No length is passed, so both arrays must hold at least 13 values, the number compared here.
int32_t ExceedsSuperior(const int64_t* totals, const int64_t* superior) {
    constexpr size_t kChecked = 13;
    return es::ExceedsSuperior({totals, kChecked}, {superior, kChecked});
}

uint8_t MonthsMatchYear(const es::TotalledRow* rows, int32_t count) {
    return es::MonthsMatchYear({rows, static_cast<size_t>(count)}) ? 1 : 0;
}

uint8_t NumberNewCertificate(uint16_t handle) { return es::NumberNewCertificate(handle) ? 1 : 0; }

uint8_t ConfirmCertificateHeader(uint16_t handle, int32_t month) {
    return es::ConfirmCertificateHeader(handle, month, 1) ? 1 : 0;
}

uint8_t PlanFlagSet(uint8_t mainPlan) { return es::PlanFlagSet(mainPlan != 0) ? 1 : 0; }

uint8_t ConfirmEstimateHeader(uint8_t isNew, uint8_t detailSetting) {
    return es::ConfirmEstimateHeader(isNew != 0, detailSetting) ? 1 : 0;
}

int RunEstimateHeaderForm(uint8_t isNew, uint8_t readOnly) {
    return es::RunEstimateHeaderForm({.isNew = isNew, .readOnly = readOnly, .listMode = 0});
}

int SaveEstimateHeader(uint8_t isNew) { return es::SaveEstimateHeader(isNew != 0); }

int RunCertificateHeaderForm(uint8_t isNew, int16_t month) {
    return es::RunCertificateHeaderForm({.isNew = isNew, .readOnly = 0, .month = month});
}

// The working rows are built first, from the record number in g_tervane, so the test must set the
// estimate's header before the call. The second argument tells BuildTmpD the kind of document: 1
// here, 2 for a change.
int RunEstimateDetail() {
    es::BuildTmpD(es::g_tervane.rcd, 1, 0);
    return es::RunEstimateDetail();
}

// Works like RunEstimateDetail but takes its record number from g_kshChanges, so setting the
// estimate's header alone isn't enough.
int RunChangeDetail() {
    es::BuildTmpD(es::g_kshChanges.rcd, 2, 0);
    return es::RunChangeDetail();
}

// Stands in for the window with two callbacks: the first answers whether the changes were saved,
// the second counts the refreshes asked for. The counter is only incremented, so the caller must
// set it to 0 beforehand and keep it valid during the call.
void ControlEstimateSums(uint8_t saved, int32_t* refreshes) {
    es::ControlEstimateSums({[saved] { return saved != 0; }, [refreshes] { ++*refreshes; }});
}

int32_t SumCellColumn(const char* field, uint8_t isChange) { return es::SumCellColumn(field, isChange != 0); }

// The code passed on depends on the kind of line, 336 for a change and 338 for an estimate. The
// values fill the parameter struct by position, so a member added in its middle would shift the
// ones after it.
int EditCellDistribution(uint8_t isChange, int64_t line, int32_t column, uint8_t readOnly) {
    constexpr int16_t kCardFile = 5;
    const int16_t code = isChange != 0 ? 336 : 338;
    return es::EditCellDistribution({isChange != 0, line, column, code, kCardFile, 0, readOnly != 0});
}

uint8_t BeginEstimateEdit(es::EstimateCell* cell) { return es::BeginEstimateEdit(*cell) ? 1 : 0; }

void SetFieldScale(velta::MeroFD* first, velta::MeroFD* second) { es::SetFieldScale(2, first, second, nullptr); }

// For both posting and recalling, the change flag chooses the routine, while "all" is handed on as
// it came, not reduced to a bool.
int PostRows(uint8_t change, uint8_t all) { return change != 0 ? es::PostChangeRows(all) : es::PostEstimateRows(all); }
int RecallRows(uint8_t change, uint8_t all) {
    return change != 0 ? es::RecallChangeRows(all) : es::RecallEstimateRows(all);
}
// The posting routines take only the state, so the row's number goes to them through
// g_kshTmpD.parRcd and has to be set before the call. It stays set afterwards.
int PostRow(uint8_t change, uint8_t state, int64_t row) {
    es::g_kshTmpD.parRcd = row;
    return change != 0 ? es::PostChangeRow(state) : es::PostEstimateRow(state);
}
int32_t FindPostedOrg(uint8_t change, int32_t document, int32_t topLevel) {
    return change != 0 ? es::FindPostedChangeOrg(document, topLevel) : es::FindPostedEstimateOrg(document, topLevel);
}

// The estimate reaches the routine through g_tervane.rcd, which this call overwrites, so a test
// that needs another header record must set it again. The result is 1 in every case and says
// nothing about the style chosen.
int StylePostedRow(uint32_t grid, int32_t estimate, int32_t topLevel) {
    es::g_tervane.rcd = estimate;
    es::StylePostedRow(grid, topLevel);
    return 1;
}

// The callbacks given to the export routines capture nothing and so can't see the wrapper's
// parameters. The answer that the parameter form should give is put here before the export starts
// and read when the callback runs.
int32_t g_formAnswer = 0;

int ExportEstimates(int32_t formAnswer) {
    g_formAnswer = formAnswer;
    return es::ExportEstimates([](bool) { return static_cast<int>(g_formAnswer); });
}

// The first and last record to mark, passed to the callback in the same way as the form's answer.
// A first record of 0 means that nothing is marked.
int32_t g_firstMarked = 0;
int32_t g_lastMarked = 0;

// Plays the user in the export's callback: it marks records, sends the marks to the server and
// gives the form's answer. With formAnswer 1, first 3 and last 5, the callback marks from record 3
// to record 5 and returns 1. All three globals are set on each call, so no value is left over from
// an earlier one.
int ExportChanges(int32_t formAnswer, int32_t first, int32_t last) {
    g_formAnswer = formAnswer;
    g_firstMarked = first;
    g_lastMarked = last;
    return es::ExportChanges([](bool) {
        // The proxies are static, so they are created when the callback first runs and kept for
        // later exports.
        static velta::rt::Proxy<velta::decl::quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
        static velta::rt::Proxy<velta::decl::quentar::s_PutMarkedRecordsToServer_> s_PutMarkedRecordsToServer_;
        // Marking has to come before the marks are sent, or the server would get the set without
        // these records. The sending isn't conditional: with a first record of 0 the marks go out
        // as they stand.
        if (g_firstMarked != 0) s_MarkRecordAbs_(es::kExportMarks, g_firstMarked, g_lastMarked, 1);
        s_PutMarkedRecordsToServer_(es::kExportMarks);
        return static_cast<int>(g_formAnswer);
    });
}

// Gives out the address of the live parameters, so a test can change them before an export and
// read them after it.
es::ExportParameters* ExportParameters() { return &es::g_exportParameters; }

// The table descriptors that the module frame lists as its lifetimeTables. State gives out only
// the first two of them.
velta::TableDescr* const g_tables[] = {&es::g_tervaneTable,    &es::g_kshDetTable,    &es::g_kshChangesTable,
                                       &es::g_kshChngDetTable, &es::g_kshDetSttTable, &es::g_kshTmpDTable,
                                       &es::g_kshCelTable,     &es::g_chngCelTable};

// Each entry joins a declared name to the function behind it. Routines whose parameters already
// fit are listed directly, the others through the wrappers above. The empty entry closes the list,
// so new ones go before it.
const velta::ExportEntry g_exports[] = {
    velta::ExportOf<test_tervane_routines::f_State_>(State),
    velta::ExportOf<test_tervane_routines::f_Setting_>(Setting),
    velta::ExportOf<test_tervane_routines::f_GetAnnualEstimate_>(es::GetAnnualEstimate),
    velta::ExportOf<test_tervane_routines::f_LoadDetailFilter_>(es::LoadDetailFilter),
    velta::ExportOf<test_tervane_routines::f_SaveDetailFilter_>(es::SaveDetailFilter),
    velta::ExportOf<test_tervane_routines::f_LoadQueryState_>(es::LoadQueryState),
    velta::ExportOf<test_tervane_routines::f_SaveQueryState_>(es::SaveQueryState),
    velta::ExportOf<test_tervane_routines::f_ClearAnnualSums_>(es::ClearAnnualSums),
    velta::ExportOf<test_tervane_routines::f_TransferAnnualSums_>(es::TransferAnnualSums),
    velta::ExportOf<test_tervane_routines::f_WriteHeader_>(WriteHeader),
    velta::ExportOf<test_tervane_routines::f_ImportTextRows_>(es::ImportTextRows),
    velta::ExportOf<test_tervane_routines::f_BuildTmpD_>(es::BuildTmpD),
    velta::ExportOf<test_tervane_routines::f_ClearTmpD_>(es::ClearTmpD),
    velta::ExportOf<test_tervane_routines::f_EditWorkingRow_>(velta::test::EditWorkingRow),
    velta::ExportOf<test_tervane_routines::f_LayOutDetailGrid_>(velta::test::LayOutDetailGrid),
    velta::ExportOf<test_tervane_routines::f_RefreshEstimateRow_>(velta::test::RefreshEstimateRow),
    velta::ExportOf<test_tervane_routines::f_DeleteDocumentData_>(DeleteDocumentData),
    velta::ExportOf<test_tervane_routines::f_AccCompare_>(es::AccCompare),
    velta::ExportOf<test_tervane_routines::f_EnterChange_>(EnterChange),
    velta::ExportOf<test_tervane_routines::f_SetFieldScale_>(SetFieldScale),
    velta::ExportOf<test_tervane_routines::f_SaveChangeLines_>(es::SaveChangeLines),
    velta::ExportOf<test_tervane_routines::f_DeleteDuplicateLines_>(es::DeleteDuplicateLines),
    velta::ExportOf<test_tervane_routines::f_BeginEstimateEdit_>(BeginEstimateEdit),
    velta::ExportOf<test_tervane_routines::f_SaveEstimateRows_>(es::SaveEstimateRows),
    velta::ExportOf<test_tervane_routines::f_RunEstimateDetail_>(RunEstimateDetail),
    velta::ExportOf<test_tervane_routines::f_RunChangeDetail_>(RunChangeDetail),
    velta::ExportOf<test_tervane_routines::f_ChangeColumnField_>(es::ChangeColumnField),
    velta::ExportOf<test_tervane_routines::f_FollowMonths_>(FollowMonths),
    velta::ExportOf<test_tervane_routines::f_ColumnTotals_>(ColumnTotals),
    velta::ExportOf<test_tervane_routines::f_ExceedsSuperior_>(ExceedsSuperior),
    velta::ExportOf<test_tervane_routines::f_MonthsMatchYear_>(MonthsMatchYear),
    velta::ExportOf<test_tervane_routines::f_CardFileOpened_>(es::CardFileOpened),
    velta::ExportOf<test_tervane_routines::f_CardFileChanged_>(es::CardFileChanged),
    velta::ExportOf<test_tervane_routines::f_DeleteReplacedDistributions_>(es::DeleteReplacedDistributions),
    velta::ExportOf<test_tervane_routines::f_NewEstimateDefaults_>(es::NewEstimateDefaults),
    velta::ExportOf<test_tervane_routines::f_PlanFlagSet_>(PlanFlagSet),
    velta::ExportOf<test_tervane_routines::f_ConfirmEstimateHeader_>(ConfirmEstimateHeader),
    velta::ExportOf<test_tervane_routines::f_NumberNewCertificate_>(NumberNewCertificate),
    velta::ExportOf<test_tervane_routines::f_ConfirmCertificateHeader_>(ConfirmCertificateHeader),
    velta::ExportOf<test_tervane_routines::f_PostRows_>(PostRows),
    velta::ExportOf<test_tervane_routines::f_RecallRows_>(RecallRows),
    velta::ExportOf<test_tervane_routines::f_PostRow_>(PostRow),
    velta::ExportOf<test_tervane_routines::f_FindPostedOrg_>(FindPostedOrg),
    velta::ExportOf<test_tervane_routines::f_StylePostedRow_>(StylePostedRow),
    velta::ExportOf<test_tervane_routines::f_RunEstimateHeaderForm_>(RunEstimateHeaderForm),
    velta::ExportOf<test_tervane_routines::f_SaveEstimateHeader_>(SaveEstimateHeader),
    velta::ExportOf<test_tervane_routines::f_RunCertificateHeaderForm_>(RunCertificateHeaderForm),
    velta::ExportOf<test_tervane_routines::f_ControlEstimateSums_>(ControlEstimateSums),
    velta::ExportOf<test_tervane_routines::f_TakeOverLevelSums_>(es::TakeOverLevelSums),
    velta::ExportOf<test_tervane_routines::f_SumCellColumn_>(SumCellColumn),
    velta::ExportOf<test_tervane_routines::f_EditCellDistribution_>(EditCellDistribution),
    velta::ExportOf<test_tervane_routines::f_RunExpenditureList_>(velta::test::RunExpenditureList),
    velta::ExportOf<test_tervane_routines::f_CheckForeignRows_>(es::CheckForeignRows),
    velta::ExportOf<test_tervane_routines::f_EnvLinkCount_>(velta::rt::EnvLinkCount),
    velta::ExportOf<test_tervane_routines::f_RunEstimatesList_>(velta::test::RunEstimatesList),
    velta::ExportOf<test_tervane_routines::f_ListAccess_>(ListAccess),
    velta::ExportOf<test_tervane_routines::f_PeriodOf_>(es::PeriodOf),
    velta::ExportOf<test_tervane_routines::f_UpdateListMenu_>(UpdateListMenu),
    velta::ExportOf<test_tervane_routines::f_RunImportParameterForm_>(RunImportParameterForm),
    velta::ExportOf<test_tervane_routines::f_ExportEstimates_>(ExportEstimates),
    velta::ExportOf<test_tervane_routines::f_ExportParameters_>(ExportParameters),
    velta::ExportOf<test_tervane_routines::f_ExportChanges_>(ExportChanges),
    velta::ExportOf<test_tervane_routines::f_CheckMonthlyAgainstAnnual_>(es::CheckMonthlyAgainstAnnual),
    velta::ExportOf<test_tervane_routines::f_CheckUpperLevelSums_>(es::CheckUpperLevelSums),
    {},
};

}  // namespace

// This defines a constant of velta::rt, so it has to stand outside the unnamed namespace, while
// the arrays it points to can stay private to the module.
const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = g_exports,
    .lifetimeTables = g_tables,
    .linkedDictionaries = velta::estimates::g_linkedDictionaries,
};
