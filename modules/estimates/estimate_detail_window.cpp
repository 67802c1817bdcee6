/*
 * Runs the modal window in which an estimate's monthly and annual sums are edited over a grid of
 * working rows. KshDetProc receives the events and passes them to DetailWindowEvent, which calls
 * back into the functions here. Open takes the estimate from the header buffer and fills the
 * working rows, SumChanged applies a typed sum and sets g_modified, Save checks the sums, writes
 * them back and clears the flag, and Close stores the user's choices and removes the working rows.
 * The grid's current line is read from the shared buffer g_kshTmpD, so the functions for one row
 * rely on it.
 */
#include "estimate_detail_window.h"

#include <array>
#include <cstring>
#include <set>
#include <span>

#include "annual_sums.h"
#include "cell_distribution.h"
#include "changes_grid.h"
#include "detail_filters.h"
#include "detail_rows.h"
#include "detail_window_events.h"
#include "estimate_detail_menu.h"
#include "estimate_detail_view.h"
#include "estimate_edit.h"
#include "estimate_tables.h"
#include "field_scale.h"
#include "filter_state.h"
#include "import_run.h"
#include "ledger_run.h"
#include "level_sums.h"
#include "list_blocks.h"
#include "marked_rows.h"
#include "module_fields.h"
#include "organisation_network/exports.h"
#include "posting.h"
#include "posting_common.h"
#include "row_sum_fields.h"
#include "save_question.h"
#include "settings.h"
#include "sum_control.h"
#include "table_definition.h"
#include "total_cells.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/query.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"
#include "velta/window_helpers.h"
#include "view_settings.h"
#include "window_statements.h"
#include "working_rows.h"

namespace velta::estimates {

namespace {

constexpr uint8_t kEstimateRows = 1;
constexpr int16_t kEstimateCode = 338;
constexpr int kControlSums = 16;
constexpr int kPostRow = 274;
constexpr int kRecallRows = 275;
constexpr int kPostRows = 281;
constexpr int kCellCards = 286;
constexpr int kTakeOverLevels = 1100;
constexpr int kShowClosed = 1200;
constexpr int kSaveCommand = 316;
constexpr int kRefreshWindow = 351;
constexpr int kRefreshChanges = 5510;
constexpr intptr_t kFirstOwnControl = 0x6000064;  // controls from here on are not the form's fields
constexpr uint32_t kCheckBox = 0x600000a;
constexpr uint32_t kChangesPanel = 0x2000004;
constexpr uint32_t kChangesSplitter = 0x5000002;
constexpr int kPostedRowStyle = 516;
constexpr uint8_t kChangesView = 1;
constexpr uint8_t kManagerView = 2;
constexpr int32_t kRowsQueryState = 1;
constexpr int32_t kChangesQueryState = 4;
// The months and the year. The month total has no counterpart at other levels and stays out of the
// comparison.
constexpr int kSuperiorColumns = kMonths + 1;

constexpr const char* kChangeMarkNames[] = {"sKshChngd1",  "sKshChngd2",  "sKshChngd3", "sKshChngd4", "sKshChngd5",
                                            "sKshChngd6",  "sKshChngd7",  "sKshChngd8", "sKshChngd9", "sKshChngd10",
                                            "sKshChngd11", "sKshChngd12", "sKshChngdY"};
constexpr const char* kSuperiorNames[] = {"sKshUpLvlSum1", "sKshUpLvlSum2",  "sKshUpLvlSum3",  "sKshUpLvlSum4",
                                          "sKshUpLvlSum5", "sKshUpLvlSum6",  "sKshUpLvlSum7",  "sKshUpLvlSum8",
                                          "sKshUpLvlSum9", "sKshUpLvlSum10", "sKshUpLvlSum11", "sKshUpLvlSum12",
                                          "sKshUpLvlSumY"};

rt::FormFrame<> g_form("KSH\\wKshDet");
DetailRows g_rows;
// Set by a typed sum and cleared by a successful save, by opening and by closing. The save
// questions depend on it, so a new way of changing rows has to set it too.
bool g_modified = false;
// Read once at opening; the view switch and the menu use this value while the window runs.
bool g_central = false;

// The window's own fields: the column totals shown under the grid, the check box and the users'
// query choices of its two grids.
struct WindowFields {
    std::array<int64_t, kSumColumns> totals;
    uint8_t checkBox;
    int32_t rowsQuery;
    int32_t rowsQueryOwn;
    int32_t changesQuery;
    int32_t changesQueryOwn;
};
// Kept at file level because the fields below point into it and are handed out as dictionary
// entries.
WindowFields g_detailFields;

std::array<MeroFD, kSumColumns> g_totalCells = {
    TotalCell("sKshDetSum1", &g_detailFields.totals[0]),   TotalCell("sKshDetSum2", &g_detailFields.totals[1]),
    TotalCell("sKshDetSum3", &g_detailFields.totals[2]),   TotalCell("sKshDetSum4", &g_detailFields.totals[3]),
    TotalCell("sKshDetSum5", &g_detailFields.totals[4]),   TotalCell("sKshDetSum6", &g_detailFields.totals[5]),
    TotalCell("sKshDetSum7", &g_detailFields.totals[6]),   TotalCell("sKshDetSum8", &g_detailFields.totals[7]),
    TotalCell("sKshDetSum9", &g_detailFields.totals[8]),   TotalCell("sKshDetSum10", &g_detailFields.totals[9]),
    TotalCell("sKshDetSum11", &g_detailFields.totals[10]), TotalCell("sKshDetSum12", &g_detailFields.totals[11]),
    TotalCell("sKshDetSumY", &g_detailFields.totals[12]),  TotalCell("sKshDetSumI", &g_detailFields.totals[13])};
MeroFD g_checkBoxField = DataField("CheckBoxKshDet", &g_detailFields.checkBox, obligations::kByte);
MeroFD g_rowsQueryField = DataField("gsQueryID", &g_detailFields.rowsQuery, kTypeInt32);
MeroFD g_rowsQueryOwnField = DataField("gsIsUser", &g_detailFields.rowsQueryOwn, kTypeInt32);
MeroFD g_changesQueryField = DataField("hcQueryID", &g_detailFields.changesQuery, kTypeInt32);
MeroFD g_changesQueryOwnField = DataField("hcIsUser", &g_detailFields.changesQueryOwn, kTypeInt32);

rt::Proxy<decl::peldor::f_Entry_GetDocSttEx_> f_Entry_GetDocSttEx_;
rt::Proxy<decl::molvex::KshGetLevByNetCd_> KshGetLevByNetCd_;

bool Run(const obligations::Statement& statement, std::initializer_list<MeroFD*> params) {
    return obligations::NamedQuery(statement, params, {}).Run(rt::StatementUse::kChangesRows);
}

// What other network levels entered for the site's organisations, by column (months, year).
using SuperiorSums = std::array<int64_t, kSuperiorColumns>;
bool ReadSuperiorSums(SuperiorSums& superior) {
    superior = {};
    std::array<MeroFD, kSuperiorColumns> fields;
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i] = DataField(kSuperiorNames[i], &superior[i], kTypeSum, 0, obligations::kSumDecimals);
    obligations::NamedQuery query(sql::kSuperiorSums, {&g_prmKshDocRcd, &g_prmKshMyNetCd, &g_prmKshKEKV},
                                  std::span<MeroFD>(fields));
    if (!query.Run()) return false;
    // The answer is ignored on purpose of the zeros set above: without a row the superior sums
    // count as 0, and a positive total of the site's own then exceeds them.
    query.Next();
    return true;
}

// The grid column showing the field, or null.
Kavune::TColumn* GridColumn(const char* field) {
    Kavune::TObject* grid = rt::XGridControl(&g_form, kRowsGrid);
    if (grid == nullptr) return nullptr;
    // Columns are numbered from 1, and the first number without a column ends the search.
    for (uint32_t number = 1; Kavune::TColumn* column = grid->Column(number); ++number)
        if (column->FD() != nullptr && column->FD()->name != nullptr && std::strcmp(column->FD()->name, field) == 0)
            return column;
    return nullptr;
}

// Each sum column's caption carries what other levels entered: "март|150.00".
void ShowSuperiorSums() {
    SuperiorSums superior;
    if (!ReadSuperiorSums(superior)) return;
    for (int i = 0; i < kSuperiorColumns; ++i) {
        Kavune::TColumn* column = GridColumn(kRowSumNames[i]);
        auto* captions = column != nullptr
                             ? static_cast<Kavune::IWidgetIfD*>(Widget(column).Resolve(rt::GetIID_WidgetIfD()))
                             : nullptr;
        // A sum column the grid does not show is passed over; the others still get their captions.
        if (captions == nullptr) continue;
        int64_t shown = 0;
        MeroFD shownField = DataField(kSuperiorNames[i], &shown, kTypeSum, 0, 2);
        const MeroFD sum =
            DataField(kSuperiorNames[i], &superior[static_cast<size_t>(i)], kTypeSum, 0, obligations::kSumDecimals);
        // The copy converts the sum from kSumDecimals to the two decimals of the caption.
        rt::XFldCopy(&shownField, &sum);
        char caption[TextBytes(64)];
        rt::XSPrintf(caption, sizeof caption, "%s|%D", ColumnCaption(i), &shownField);
        captions->SetCaption(caption);
    }
}

void Refresh() {
    // The rows are run anew first, because the totals below are taken from them and have to match
    // what the grid shows.
    g_rows.Refresh(&g_form, kEstimateRows);
    ShowSuperiorSums();
    const std::vector<int64_t> totals = g_rows.Totals();
    ShowTotals(&g_form, kRowsGrid, g_totalCells, totals);
    rt::XRefreshForm(&g_form);
}

// The posting state of the grid's current line: 0 none, 1 or 2 posted.
int RowPostingState() {
    return f_Entry_GetDocSttEx_(kEstimateCode, g_values.docRcd, 30, 2, static_cast<int32_t>(g_kshTmpD.parRcd));
}

// The sums of the cell's column that a change certificate changes on the row's line.
bool ChangeMarked(int column) {
    std::array<int64_t, kMonths + 1> marks{};
    std::array<MeroFD, kMonths + 1> fields;
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i] = DataField(kChangeMarkNames[i], &marks[i], kTypeSum, 0, obligations::kSumDecimals);
    MeroFD keys[] = {DataField("KshTmpD_KEKVRcd", &g_kshTmpD.kekvRcd, kTypeInt32),
                     DataField("KshTmpD_KPKVRcd", &g_kshTmpD.kpkvRcd, kTypeInt32),
                     DataField("KshTmpD_OrgRcd", &g_kshTmpD.orgRcd, kTypeInt32),
                     DataField("KshTmpD_KDBRcd", &g_kshTmpD.kdbRcd, kTypeInt32)};
    obligations::NamedQuery query(sql::kChangeMarks, {&g_prmKshDocRcd, &keys[0], &keys[1], &keys[2], &keys[3]},
                                  std::span<MeroFD>(fields));
    // No certificate row, or a failed query, counts as unmarked. Only the upper bound of the
    // column is tested here; EditRequested has already turned negative columns away.
    return query.Run() && query.Next() && column <= kMonths && marks[static_cast<size_t>(column)] != 0;
}

// 1 refuses the edit of the current row's cell.
int EditRequested() {
    const int column = EditedSumColumn(&g_form);
    // The months and the year, columns 0 to 12, can be edited. Column 13 is calculated from the
    // months and is refused, as is a cell that is no sum.
    if (column < 0 || column > kMonths) return 1;
    EstimateCell cell = {g_kshTmpD.orgRcd, g_kshTmpD.kekvRcd,   g_kshTmpD.kpkvRcd, g_kshTmpD.kdbRcd, g_kshTmpD.parRcd,
                         column,           ChangeMarked(column)};
    if (!BeginEstimateEdit(cell)) return 1;
    // BeginEstimateEdit may have put another line record into the cell. It is written back to the
    // working row at once, so that later steps on this row find the same line.
    g_kshTmpD.parRcd = cell.parRcd;
    rt::XUpdate(g_rows.Rows());
    return 0;
}

void SumChanged() {
    const int column = TypedSumColumn(&g_form);
    if (column < 0) return;
    SumRow sums;
    ReadRowSums(sums);
    // With a detail kind other than 0 the annual sum is independent and keeps its value when a
    // month changes; with 0 it follows the months.
    FollowMonths(sums, column, ReadDetailKind() != 0);
    WriteRowSums(sums);
    TableDescr* rows = g_rows.Rows();
    // The row is stored before its parent is rolled up, since the roll-up works on the table and
    // not on the local sums.
    rt::XUpdate(rows);
    KshTmpDRollUpParent(rows);
    g_modified = true;
    Refresh();
}

// The lines of the estimate that other network levels entered.
bool ReadOtherLevelLines(std::set<int64_t>& lines) {
    int64_t line = 0;
    MeroFD lineField = DataField("pLineRcd", &line, kTypeInt64);
    obligations::NamedQuery query(sql::kOtherLevelLines, {&g_prmKshDocRcd, &g_prmKshMyNetCd}, {&lineField});
    if (!query.Run()) return false;
    while (query.Next()) lines.insert(line);
    return true;
}

// The superior check of a site below the top level: the totals of the site's own rows stay within
// what other levels entered. Their rows are that sum itself, so they are left out.
bool WithinSuperior() {
    // Nothing is compared when the limit check is switched off or the site stands at level 1 or
    // above it.
    if (GetCheckLim() != 1 || KshGetLevByNetCd_(g_values.myNetCd) <= 1) return true;
    SuperiorSums superior;
    std::set<int64_t> otherLevels;
    // Without both lists the check cannot be made, so a failed read stops the save.
    if (!ReadSuperiorSums(superior) || !ReadOtherLevelLines(otherLevels)) return false;
    DetailRows::Values values;
    g_rows.Read(values);
    std::vector<TotalledRow> own;
    // Rows and lines run in parallel, one line for each row. The selected entries still point to
    // sums held outside them, so the values have to live until the totals are made.
    for (size_t i = 0; i < values.rows.size(); ++i)
        if (!otherLevels.contains(values.lines[i])) own.push_back(values.rows[i]);
    // The rule on child rows is applied to the site's own rows alone: if only children remain
    // after the selection, they are counted.
    const std::vector<int64_t> totals = ColumnTotals(own, kSumColumns);
    return ExceedsSuperior(std::span(totals).first(kSuperiorColumns), superior) < 0;
}

bool MonthsMatch() {
    DetailRows::Values values;
    g_rows.Read(values);
    return MonthsMatchYear(values.rows);
}

// A monthly plan whose months differ from the annual estimate may take its annual sums first.
bool MatchesAnnualEstimate() {
    // Sums without an annual estimate of their own follow the months already, so there is nothing
    // to compare for detail kind 0. The check also needs g_tervane.detail at 0 and the setting at
    // 1.
    if (ReadDetailKind() == 0 || g_tervane.detail != 0 || GetCheckSumY() != 1) return true;
    DetailRows::Values values;
    g_rows.Read(values);
    bool differ = false;
    for (const std::array<int64_t, kSumColumns>& sums : values.sums) {
        int64_t months = 0;
        for (int month = 0; month < kMonths; ++month) months += sums[static_cast<size_t>(month)];
        // Months adding up to 1150 beside an annual sum of 1200 set the flag, and one such row is
        // enough.
        differ = differ || months != sums[kMonths];
    }
    if (!differ) return true;
    const int32_t annual = GetAnnualEstimate();
    // Without an annual estimate no question is asked, and the rows go straight to the final
    // check.
    if (annual != 0 &&
        rt::XQueryBoxStr("Внимание! Вопрос:", "Перенести суммы из годовой сметы?", 0, 0) == decl::maltorn::kAnswerYes) {
        TransferAnnualSums(annual, g_values.docRcd);
        std::vector<MarkedRow> marked;
        ReadMarkedRows(sql::kMarkedEstimateRows, marked);
        // The marked rows are read after the transfer, and the annual sum of each is then set by a
        // statement of its own, chosen for the server in use.
        for (MarkedRow& row : marked) {
            MeroFD lineField = DataField("KshTmpD_ParRcd", &row.parRcd, kTypeInt64);
            Run(ForServer(sql::kAnnualFromLines), {&g_prmKshStation, &lineField});
        }
        Refresh();
    }
    // The rows are read again because the transfer may have changed them. After a "no", or when a
    // difference is left, the user is told and the save is refused.
    return MonthsMatch();
}

bool Save() {
    // The superior check comes first, so a save that fails it does not get as far as offering the
    // annual sums.
    if (!WithinSuperior() || !MatchesAnnualEstimate()) return false;
    if (SaveEstimateRows() != 1) return false;
    // Cleared only after the rows were written: a save that fails leaves the changes pending, and
    // the question comes again at closing.
    g_modified = false;
    Refresh();
    return true;
}

// Pending changes saved when the user wants them; false when he does and the save failed.
bool SaveConfirmed() { return obligations::SavedWhenWanted(g_modified, &Save); }

void ShowChangesPanel() {
    for (const uint32_t control : {kChangesPanel, kChangesSplitter})
        XShowCtl(&g_form, control, g_values.last == kChangesView);
}

bool RowCurrent() {
    // Open empties the buffer, so it matches no document until the grid has read a row. The type
    // keeps rows of another kind with the same document number from passing as estimate rows.
    return g_rows.Rows() != nullptr && g_kshTmpD.docRcd == g_values.docRcd && g_kshTmpD.typDoc == kEstimateRows;
}

// Grid 2 follows grid 1's current row in the view with changes.
void RefreshChanges() {
    if (g_values.last == kChangesView) RefreshChangesGrid(&g_form, RowCurrent());
}

void SwitchView(uint8_t view) {
    // The menu and the combo both arrive here, so this one test keeps the view out under central
    // management.
    if (view == kManagerView && g_central) return;
    // Set before the calls below, because the panel and the changes grid decide by it.
    g_values.last = view;
    SaveView(view);
    ShowViewCaption(&g_form, view);
    ShowChangesPanel();
    Refresh();
    RefreshChanges();
}

// The changes panel belongs to the view with changes; the form's own fields refresh its grid.
void FocusChanged(intptr_t control) {
    // Hides the panel and its splitter again should the form have brought them back. In the view
    // with changes they are left as they are.
    if (g_values.last != kChangesView) ShowChangesPanel();
    if (control < kFirstOwnControl) rt::XSendCmd(kRefreshChanges);
}

// Closed organisations shown or not: grid 1 is run anew.
void ToggleClosedOrganisations() {
    uint8_t& shown = CurrentWindowState().showDeleted;
    shown = shown != 0 ? 0 : 1;
    Refresh();
}

void UpdateMenu() {
    int32_t count = 0;
    MeroFD countField = DataField("pCount", &count, kTypeInt32);
    obligations::NamedQuery subordinates(sql::kSubordinateCount, {&g_prmKshMyNetCd}, {&countField});
    // If the query fails the count stays 0, and the menu treats the site as having no
    // subordinates.
    if (subordinates.Run()) subordinates.Next();
    const bool hasRow = RowCurrent();
    UpdateEstimateDetailMenu({.view = g_values.last,
                              .central = g_central,
                              .mayEdit = !g_lists.mayNotEdit,
                              .multiSite = rt::XMultiSite(),
                              .showDeleted = CurrentWindowState().showDeleted != 0,
                              .subordinates = count != 0,
                              .hasRow = hasRow,
                              .rowPosting = hasRow ? RowPostingState() : 0,
                              .approved = g_tervane.stt != 0,
                              .cards = g_tervane.anlKrt != 0});
}

void StyleRow() {
    static rt::Proxy<decl::kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    const int state = RowPostingState();
    // Partly and fully posted rows share one style. For the others 0 is passed explicitly, so the
    // style is set for each row asked about.
    s_SetRecordStyle_(0, kRowsGrid, state == 1 || state == 2 ? kPostedRowStyle : 0);
}

void ControlChanged(intptr_t control) {
    if (control == kViewCombo) {
        // The choice is sent as the menu's own command, view 2 as 378, so that the combo and the
        // menu share the path through Command and SwitchView. Without a picked item nothing is
        // sent.
        if (const int view = PickedView(); view >= 0) rt::XSendCmd(kFirstViewCommand + view);
    } else if (IsFilterControl(control)) {
        ShowFilter(control);
        Refresh();
    } else if (control == kCheckBox) {
        SaveDetailCheckBox(g_detailFields.checkBox);
        Refresh();
    }
}

void Open() {
    static rt::Proxy<decl::peldor::f_EntryBuildXMLSrdStt_> f_EntryBuildXMLSrdStt_;
    g_kshTmpD = {};  // no row is current before the grid shows one
    // The document has to be known before the rows are filled: RowCurrent compares with it, and
    // closing deletes the working rows by it.
    g_values.docRcd = g_tervane.rcd;
    g_values.station = static_cast<int32_t>(rt::XGetStation());
    g_values.year = g_tervane.year;
    g_modified = false;
    g_central = obligations::CentralManagement();
    ShowViewCaption(&g_form, g_values.last);
    g_detailFields.checkBox = ReadDetailCheckBox();
    LoadQueryState(kRowsQueryState, &g_rowsQueryField, &g_rowsQueryOwnField);
    LoadQueryState(kChangesQueryState, &g_changesQueryField, &g_changesQueryOwnField);
    // The saved filter is loaded before the combos are attached and before the first refresh, so
    // the grid opens with the user's last choices.
    LoadDetailFilter(kRowsQueryState);
    AttachFilterCombos(&g_form, EstimateKekvFilter());
    AttachViewCombo({g_values.myNetCd == g_tervane.krk, rt::XMultiSite(), g_central, g_values.last});
    f_EntryBuildXMLSrdStt_("XKshDocSrdStt.xml", "Tervane", "338", "Tervane_Rcd", 0);
    // The null pointer ends the list of cells.
    SetFieldScale(2, &g_totalCells[0], &g_totalCells[1], &g_totalCells[2], &g_totalCells[3], &g_totalCells[4],
                  &g_totalCells[5], &g_totalCells[6], &g_totalCells[7], &g_totalCells[8], &g_totalCells[9],
                  &g_totalCells[10], &g_totalCells[11], &g_totalCells[12], &g_totalCells[13], nullptr);
    ShowChangesPanel();
    // The parent rows have to be in place before the first refresh, which shows the working rows
    // and totals them.
    FillParentRows(sql::kParentRowsFromLines.estimate, kEstimateRows, g_tervane.krk);
    Refresh();
    RefreshChanges();
}

void Close() {
    EndChangesGrid();
    EndDetailRows(g_rows);
    ReleaseEstimateLocks();
    SaveQueryState(kRowsQueryState, &g_rowsQueryField, &g_rowsQueryOwnField);
    SaveQueryState(kChangesQueryState, &g_changesQueryField, &g_changesQueryOwnField);
    // The filter is saved before ClearFilters empties it; the other way round the user's choice
    // would be lost.
    SaveDetailFilter(kRowsQueryState);
    ClearFilters();
    g_modified = false;
}

void CellCards() {
    if (g_tervane.anlKrt == 0) return;
    // Pending sums are settled first; if that does not succeed, the cards stay closed.
    if (!SavedForCards(g_modified, &Save)) return;
    const MeroFD* field = rt::XCtlFD(&g_form, kRowsGrid);
    const int column = SumCellColumn(field != nullptr ? field->name : nullptr, false);
    // This column number counts from 1, with 0 for a cell that is no sum, unlike the edited and
    // typed columns, which start at 0 and are negative for none.
    if (column == 0) return;
    int16_t code = g_tervane.cdDoc;
    // The header buffer may lack the document code, in which case it is read by the document's
    // record.
    if (code == 0) {
        MeroFD codeField = DataField("pCdDoc", &code, kTypeInt16);
        obligations::NamedQuery query(sql::kEstimateCode, {&g_prmKshDocRcd}, {&codeField});
        if (query.Run()) query.Next();
    }
    const int posted =
        f_Entry_GetDocSttEx_(kEstimateCode, g_values.docRcd, 30, 2, static_cast<int32_t>(g_kshTmpD.parRcd));
    const bool withChanges = g_values.last == 1 || g_values.last == 2;
    // The two last flags differ. In view 1 both are true; in view 2 with an unposted row only the
    // last one is; in view 0 with a posted row only the one before it.
    const DistributedCell cell = {false,
                                  g_kshTmpD.parRcd,
                                  column,
                                  code,
                                  g_tervane.anlKrt,
                                  g_tervane.dat,
                                  g_values.last == 1 || posted == 1 || posted == 2,
                                  withChanges};
    EditCellDistribution(cell);
}

int Command(int event) {
    // The view is the distance from the first command, so 377 switches to view 1. The three
    // commands have to stay consecutive and in the order of the views.
    if (event >= kFirstViewCommand && event <= kLastViewCommand) {
        SwitchView(static_cast<uint8_t>(event - kFirstViewCommand));
        return 1;
    }
    switch (event) {
        case kControlSums:
            ControlEstimateSums({[] { return SaveConfirmed(); }, [] { Refresh(); }});
            return 1;
        case kTakeOverLevels:
            TakeOverLevelSums();
            Refresh();
            return 1;
        case kCellCards:
            CellCards();
            return 1;
        case kPostRows:
            // Posting works on saved sums, so it is skipped when the save question does not end
            // well. The refresh follows in either case.
            if (SaveConfirmed()) PostEstimateRows(0);
            Refresh();
            return 1;
        case kRecallRows:
            RecallEstimateRows(0);
            Refresh();
            return 1;
        case kPostRow:
            // The posting state is asked after the save, so it belongs to the row as it stands
            // then.
            if (SaveConfirmed()) PostEstimateRow(static_cast<uint8_t>(RowPostingState()));
            Refresh();
            return 1;
        case kSaveCommand:
            // The window's refresh is requested only after a save that worked. The command counts
            // as taken even when nothing was saved.
            if (obligations::SaveWanted(g_modified) && Save()) rt::XSendCmd(kRefreshWindow);
            return 1;
        case kRefreshChanges:
            RefreshChanges();
            return 1;
        case kShowClosed:
            ToggleClosedOrganisations();
            return 1;
        case kEventMenuStates:
            UpdateMenu();
            return 1;
        default:
            return 0;
    }
}

}  // namespace

int RunEstimateDetail() {
    const CFormCallback callback(&KshDetProc);
    return rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
}

std::vector<FdHead*> EstimateDetailEntries() {
    // The entries are addresses of objects at file level, not copies, so they show the window's
    // current values and stay valid after the call.
    std::vector<FdHead*> entries;
    for (MeroFD& cell : g_totalCells) entries.push_back(&cell);
    for (MeroFD* field :
         {&g_checkBoxField, &g_rowsQueryField, &g_rowsQueryOwnField, &g_changesQueryField, &g_changesQueryOwnField})
        entries.push_back(field);
    for (FdHead* field : ChangesGridEntries()) entries.push_back(field);
    return entries;
}

int KshDetProc(int event, intptr_t argument) {
    // The order follows the members of DetailWindow; a callback moved there has to be moved here
    // too.
    static const DetailWindow window = {&Open,          &Close,   &EditRequested,  &SumChanged,
                                        &SaveConfirmed, &Command, &ControlChanged, &StyleRow};
    // Handled ahead of the shared dispatcher, which has no case for the focus and would pass it to
    // Command without the control it concerns.
    if (event == kEventFocusEntered) {
        FocusChanged(argument);
        return 0;
    }
    return DetailWindowEvent(event, argument, window);
}

}  // namespace velta::estimates
