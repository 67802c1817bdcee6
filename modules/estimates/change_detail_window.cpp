/*
 * Runs the change-detail form: KshChngDetProc receives its events and passes them, with a table of
 * handlers, to DetailWindowEvent. Open prepares the working rows, EditRequested loads the current
 * row's line into g_line, and ChangeEntered judges the typed sum against that line, so the edit
 * request has to come first. Save merges the marked rows into the certificate and clears
 * g_modified, which an accepted change sets. The handlers share the row buffer g_kshTmpD, and
 * Refresh brings the totals and the form up to date.
 */
#include "change_detail_window.h"

#include <cstring>
#include <vector>

#include "access_check.h"
#include "cell_distribution.h"
#include "change_columns.h"
#include "change_lines.h"
#include "change_save.h"
#include "detail_filters.h"
#include "detail_rows.h"
#include "detail_window_events.h"
#include "estimate_edit.h"
#include "estimate_tables.h"
#include "estimates_window.h"
#include "field_scale.h"
#include "filter_state.h"
#include "ledger_run.h"
#include "list_blocks.h"
#include "marked_rows.h"
#include "menu_flag_rules.h"
#include "module_fields.h"
#include "organisation_network/exports.h"
#include "posted_rows.h"
#include "posting.h"
#include "posting_common.h"
#include "row_sum_fields.h"
#include "save_question.h"
#include "settings.h"
#include "table_definition.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/peldor.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "window_statements.h"
#include "working_rows.h"

namespace velta::estimates {

namespace {

constexpr uint8_t kChangeRows = 2;
constexpr int16_t kChangeCode = 336;
constexpr int32_t kChangeLineKind = 6;
constexpr int kSaveCommand = 316;
constexpr int kPostRow = 274;
constexpr int kRecallRows = 275;
constexpr int kPostRows = 281;
constexpr int kCellCards = 286;
constexpr int kRemoveDuplicates = 339;
constexpr uint16_t kKekvCodeChars = 10;
constexpr int32_t kQueryStateType = 2;
constexpr int kCommandsMenu = 65892;
constexpr int kViewCommands[] = {376, 377, 378};
constexpr int kPostedStyle = 516;
constexpr int kPlainStyle = 0;

// Both name lists follow the order of ChangeLine's columns: twelve months, the year, the month
// total.
SumNames kFinancedNames = {"sKshChDistr1",  "sKshChDistr2",  "sKshChDistr3", "sKshChDistr4", "sKshChDistr5",
                           "sKshChDistr6",  "sKshChDistr7",  "sKshChDistr8", "sKshChDistr9", "sKshChDistr10",
                           "sKshChDistr11", "sKshChDistr12", "sKshChDistrY", "sKshChDistrI"};
SumNames kEstimateNames = {"sKshChKsh1",  "sKshChKsh2",  "sKshChKsh3", "sKshChKsh4", "sKshChKsh5",
                           "sKshChKsh6",  "sKshChKsh7",  "sKshChKsh8", "sKshChKsh9", "sKshChKsh10",
                           "sKshChKsh11", "sKshChKsh12", "sKshChKshY", "sKshChKshI"};

rt::FormFrame<> g_form("KSH\\wKshChngDet");
DetailRows g_rows;
bool g_modified = false;
// The current row's line as it was when its edit began; a refused change goes back to it.
ChangeLine g_line{};
// LineOfRow refills this for whichever row it reads, so after a totals pass it holds the last
// row's code until LoadLine reads the current row again.
char g_kekvCode[TextBytes(kKekvCodeChars)] = {};
// The user's query choice of the window's grid, kept per user.
int32_t g_queryId = 0;
int32_t g_ownQuery = 0;
MeroFD g_gsQueryID = DataField("gsQueryID", &g_queryId, kTypeInt32);
MeroFD g_gsIsUser = DataField("gsIsUser", &g_ownQuery, kTypeInt32);

rt::Proxy<decl::peldor::f_Entry_GetDocSttEx_> f_Entry_GetDocSttEx_;

MeroFD KeyField(const char* name, int32_t* value) { return DataField(name, value, kTypeInt32); }

// Runs a statement of the current row's keys into the sums under the names.
bool ReadKeySums(const obligations::Statement& statement, SumNames& names, RowSums& sums, MeroFD* extra) {
    SumFields fields = SumFieldsOf(names, sums);
    int32_t estimateId = g_tervane.rcd;
    MeroFD estimateField = DataField("prmKshRcd", &estimateId, kTypeInt32);
    // The key fields point straight into g_kshTmpD, so the result belongs to the row in that
    // buffer at the call.
    MeroFD keys[] = {KeyField("KshTmpD_KEKVRcd", &g_kshTmpD.kekvRcd), KeyField("KshTmpD_KPKVRcd", &g_kshTmpD.kpkvRcd),
                     KeyField("KshTmpD_OrgRcd", &g_kshTmpD.orgRcd), KeyField("KshTmpD_KDBRcd", &g_kshTmpD.kdbRcd)};
    obligations::NamedQuery query(statement, {&estimateField, &g_prmKshDocRcd, &keys[0], &keys[1], &keys[2], &keys[3]},
                                  {});
    for (MeroFD& field : fields) query.Results().Add(&field);
    if (extra != nullptr) query.Results().Add(extra);
    // False covers both a failed statement and one without a row for the keys.
    return query.Run() && query.Next();
}

// The current row's line: the estimate before this certificate and what was financed month by month
// on the row's keys, beside the row's change.
bool LineOfRow(ChangeLine& line) {
    // Clearing first means that a failed read leaves the change alone in the line, with zeros in
    // the other groups. ShowColumnTotals ignores the result, so such a row still brings its change
    // to the totals.
    line = {};
    ReadRowSums(line.change);
    RowSums estimate{};
    RowSums financed{};
    std::memset(g_kekvCode, 0, sizeof g_kekvCode);
    MeroFD codeField = DataField("sKshRstKEKVCd", g_kekvCode, kTypeText, kKekvCodeChars);
    if (!ReadKeySums(sql::kChangeLineInfo, kEstimateNames, estimate, &codeField) ||
        !ReadKeySums(sql::kChangeLineFinanced, kFinancedNames, financed, nullptr))
        return false;
    ColumnsOf(estimate, line.estimate);
    ColumnsOf(financed, line.financed);
    // With an estimate of 100, a change of 20 and 90 financed, the estimate with the change is 120
    // and the remainder 30. Accumulate sums these columns, so it has to come after the loop.
    for (int column = 0; column < kChangeColumns; ++column) {
        line.withChange[column] = line.estimate[column] + line.change[column];
        line.remainder[column] = line.withChange[column] - line.financed[column];
    }
    Accumulate(line);
    return true;
}

bool LoadLine() {
    if (!LineOfRow(g_line)) return false;
    ShowLine(g_line);
    return true;
}

// Every row's line totalled into the window's total fields; the current row's buffer stays.
void ShowColumnTotals() {
    // LineOfRow works from g_kshTmpD, which the walk over the rows reuses, so the buffer is copied
    // here and put back at the end.
    const KshTmpDRecord current = g_kshTmpD;
    DetailRows::Values values;
    g_rows.Read(values);
    TableDescr* rows = g_rows.Rows();
    if (rows == nullptr) return;
    std::vector<ChangeLine> lines;
    // Lines and child flags are paired by position, so this walk must meet the rows in the order
    // in which g_rows.Read listed them.
    rt::XTop(rows);
    while (rt::XNext(rows) != 0) LineOfRow(lines.emplace_back());
    std::vector<bool> child;
    for (const TotalledRow& row : values.rows) child.push_back(row.childKekv);
    ShowTotals(lines, child);
    rt::XTop(rows);
    g_kshTmpD = current;
}

void Refresh() {
    if (g_rows.Refresh(&g_form, kChangeRows)) ShowColumnTotals();
    rt::XRefreshForm(&g_form);
}

// The certificate's line of the row, written at the row's first edit so that its cells have a line.
bool EnsureLine() {
    // A nonzero parRcd means that the row already has its line, so repeated edits insert nothing
    // more.
    if (g_kshTmpD.parRcd != 0) return true;
    FindSiteNetCode();
    maltorn::s_InsertRecordPrm_(&g_kshChngDetTable, __FILE_NAME__, __LINE__);
    MarkedRow row{g_kshTmpD.rcd, 0, g_kshTmpD.kekvRcd, g_kshTmpD.kpkvRcd, g_kshTmpD.orgRcd, g_kshTmpD.kdbRcd, {}};
    if (!MergeChangeLine(row, g_chngDet.rcd, g_tervane.rcd, g_kshChanges.dt)) {
        ReportLineNotCreated();
        return false;
    }
    // Storing the new line's number in the working row makes the next edit stop at the check above
    // and lets SaveChangeLines merge into this line instead of inserting another.
    g_kshTmpD.parRcd = g_chngDet.rcd;
    rt::XUpdate(g_rows.Rows());
    return true;
}

int PostedState() {
    return f_Entry_GetDocSttEx_(kChangeCode, g_values.docRcd, 30, kChangeLineKind,
                                static_cast<int32_t>(g_kshTmpD.parRcd));
}

// 1 refuses the edit of the current row's cell.
int EditRequested() {
    const int column = EditedSumColumn(&g_form);
    // Column 13, the month total, follows from the months, so it takes no typing.
    if (column < 0 || column > kYearColumn) return 1;
    // The permission check comes before EnsureLine so that an edit it refuses writes no line, and
    // LoadLine comes last to fill g_line for ChangeEntered.
    if (!LineEditable(g_kshTmpD.orgRcd, g_kshTmpD.kekvRcd,
                      {kChangeCode, g_values.docRcd, kChangeLineKind, g_kshTmpD.parRcd}) ||
        !EnsureLine() || !LoadLine())
        return 1;
    return 0;
}

void ChangeEntered() {
    const int column = TypedSumColumn(&g_form);
    if (column < 0 || column > kYearColumn) return;
    SumRow entered;
    // The row buffer already holds the typed sum here, while g_line still has the sums from before
    // the edit.
    ReadRowSums(entered);
    const ChangeRules rules = {ReadDetailKind() != 0, g_tervane.detail == 0, g_kekvCode};
    const bool taken = EnterChange(g_line, column, entered[column], rules);
    // EnterChange alters g_line only on acceptance, so copying its change back writes either the
    // new sums with the month total brought up to date or, after a refusal, the old ones.
    SumRow sums;
    std::memcpy(sums, g_line.change, sizeof sums);
    WriteRowSums(sums);
    TableDescr* rows = g_rows.Rows();
    rt::XUpdate(rows);
    // EnterChange leaves the remainders as they were, so the line is read and computed afresh from
    // the updated row.
    LoadLine();
    if (taken) {
        KshTmpDRollUpParent(rows);
        g_modified = true;
    }
    Refresh();
}

bool Save() {
    // A failed save leaves g_modified as it was, so the changes still count as unsaved.
    if (SaveChangeLines(g_tervane.rcd, g_kshChanges.dt) != 1) return false;
    g_modified = false;
    Refresh();
    return true;
}

bool SaveConfirmed() { return obligations::SavedWhenWanted(g_modified, &Save); }

// The seven information groups show two decimals.
void ScaleInformationFields() {
    for (int group = 1; group < kLineGroups; ++group) {
        MeroFD* f = InformationFields(group).data();
        // SetFieldScale takes a list ended by a null pointer; all fourteen columns are passed.
        SetFieldScale(2, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9], &f[10], &f[11], &f[12],
                      &f[13], nullptr);
    }
}

void Open() {
    static rt::Proxy<decl::peldor::f_EntryBuildXMLSrdStt_> f_EntryBuildXMLSrdStt_;
    // docRcd and year are set first because later steps take the certificate and the year from
    // g_values, as PostedState and FindSiteNetCode do.
    g_values.docRcd = g_kshChanges.rcd;
    g_values.station = static_cast<int32_t>(rt::XGetStation());
    g_values.year = g_tervane.year;
    g_modified = false;
    AttachFilterCombos(&g_form, CertificateKekvFilter(g_kshChanges.mType != 0));
    LoadQueryState(kQueryStateType, &g_gsQueryID, &g_gsIsUser);
    f_EntryBuildXMLSrdStt_("XKshChngSrdStt.xml", "KshChanges", "336", "KshChng_Rcd", 0);
    FillParentRows(sql::kParentRowsFromLines.certificate, kChangeRows, g_tervane.krk);
    ScaleInformationFields();
    obligations::NamedQuery(sql::kChangeDocumentCode, {}, {}).Run(rt::StatementUse::kChangesRows);
    for (int view : kViewCommands) SetMenuItemFlag(kCommandsMenu, view, decl::kavune::kMenuDisabled, false);
    // The first Refresh comes last, when filters, parent rows and field scales are in place.
    Refresh();
}

void Close() {
    EndDetailRows(g_rows);
    SaveQueryState(kQueryStateType, &g_gsQueryID, &g_gsIsUser);
    ClearFilters();
    g_modified = false;
}

void ControlChanged(intptr_t control) {
    if (!IsFilterControl(control)) return;
    ShowFilter(control);
    Refresh();
}

// A posted certificate's rows show in the posted style.
void ShowRowStyle() {
    static rt::Proxy<decl::kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    const bool posted = FindPostedChangeOrg(g_kshChanges.rcd, GetKshOrgTopLevel()) != 0;
    s_SetRecordStyle_(0, kRowsGrid, posted ? kPostedStyle : kPlainStyle);
}

void ShowMenuStates() {
    namespace kavune = decl::kavune;
    const bool postable = g_values.last != 2 && g_kshChanges.stt != 0;
    // The last argument is the condition under which the item is available: cell cards pass anlKrt
    // != 0, and CellCards returns at once when it is 0.
    for (int item : {kPostRows, kRecallRows, kPostRow})
        SetMenuItemFlag(kCommandsMenu, item, kavune::kMenuDisabled, postable);
    SetMenuItemFlag(kCommandsMenu, kCellCards, kavune::kMenuHidden, g_tervane.anlKrt != 0);
    SetMenuItemFlag(kCommandsMenu, kCellCards, kavune::kMenuDisabled, g_tervane.anlKrt != 0);
    SetMenuItemFlag(kCommandsMenu, kSaveCommand, kavune::kMenuHidden,
                    !obligations::CentralManagement() || !g_lists.mayNotEdit);
}

void CellCards() {
    // The checks that can refuse the command run before the save, so a refused row isn't saved for
    // nothing.
    if (g_tervane.anlKrt == 0 || AccCompare(g_kshTmpD.orgRcd) != 0 || !SavedForCards(g_modified, &Save)) return;
    const MeroFD* field = rt::XCtlFD(&g_form, kRowsGrid);
    const int column = SumCellColumn(field != nullptr ? field->name : nullptr, true);
    // Here 0 means no sum cell, whereas EditedSumColumn counts columns from 0 and signals none
    // with a negative number.
    if (column == 0) return;
    const int posted = PostedState();
    const DistributedCell cell = {true,
                                  g_kshTmpD.parRcd,
                                  column,
                                  g_kshChanges.cdDoc != 0 ? g_kshChanges.cdDoc : kChangeCode,
                                  g_tervane.anlKrt,
                                  g_kshChanges.dt,
                                  posted == 1 || posted == 2};
    EditCellDistribution(cell);
}

int Command(int event) {
    switch (event) {
        case kPostRow:
            // Posting goes ahead only when SaveConfirmed returns true, while the refresh follows
            // in both cases.
            if (SaveConfirmed()) PostChangeRow(static_cast<uint8_t>(PostedState()));
            Refresh();
            return 1;
        case kRecallRows:
            RecallChangeRows(0);
            Refresh();
            return 1;
        case kPostRows:
            if (SaveConfirmed()) PostChangeRows(0);
            Refresh();
            return 1;
        case kSaveCommand:
            // A false answer keeps the form open with its changes.
            if (SaveConfirmed()) rt::XEndForm(kEventCancel);
            return 1;
        case kCellCards:
            CellCards();
            return 1;
        case kRemoveDuplicates:
            DeleteDuplicateLines(g_values.docRcd);
            Refresh();
            return 1;
        case kEventMenuStates:
            ShowMenuStates();
            return 1;
        default:
            return 0;
    }
}

}  // namespace

int RunChangeDetail() {
    const CFormCallback callback(&KshChngDetProc);
    return rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
}

int KshChngDetProc(int event, intptr_t argument) {
    static const DetailWindow window = {&Open,          &Close,   &EditRequested, &ChangeEntered,
                                        &SaveConfirmed, &Command, &ControlChanged};
    // DetailWindow is given no handler for row styles, so this event is answered before the table
    // is used.
    if (event == kEventRowStyle) {
        ShowRowStyle();
        return 0;
    }
    return DetailWindowEvent(event, argument, window);
}

}  // namespace velta::estimates
