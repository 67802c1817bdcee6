/*
 * Drives the window in which a distribution's rows are edited, from opening to close.
 * KshDistrDetProc receives the events and hands each to a small handler, with the menu commands
 * gathered in Command. Handlers work on the grid's current row: they copy it, write the change to
 * the working rows, and then refresh, which runs the query again and rebuilds the footer. The
 * modified mark in g_state ties the edits to the save question asked before posting and closing.
 */
#include "distribution_rows_form.h"

#include <cstring>

#include "distribution_header.h"
#include "distribution_limits.h"
#include "distribution_posting.h"
#include "distribution_row_filter.h"
#include "distribution_rows.h"
#include "distribution_rows_cards.h"
#include "distribution_rows_grid.h"
#include "estimate_tables.h"
#include "estimates/detail_state.h"
#include "estimates/exports.h"
#include "lookups.h"
#include "named_query.h"
#include "network_tables.h"
#include "save_question.h"
#include "statements.h"
#include "table_definition.h"
#include "typed_sum.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/dates.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "window_values.h"

namespace velta::network {

namespace {

namespace kavune = decl::kavune;
namespace tervane = decl::tervane;

// Filter and query are loaded and saved under this number, so Open and Close must use the same
// one.
constexpr int32_t kDistributionState = 3;
constexpr int kClear = 32;
// The posting and card numbers serve twice: as menu items in SetMenu and as events in Command.
constexpr int kPostRow = 274;
constexpr int kUnpostRows = 275;
constexpr int kPostRows = 281;
constexpr int kCellCards = 286;
constexpr int kSave = 316;
constexpr int kRowsMenu = 66149;
constexpr int kAnalyticsItem = 304;
constexpr uint32_t kKekvCode = 0x6000001, kKekvName = 0x6000002;
constexpr uint32_t kKpkvCode = 0x6000003, kKpkvName = 0x6000004;
constexpr uint32_t kKdbCaption = 0x4000005;
constexpr uint32_t kOrgCombo = 0x6000006;
constexpr uint32_t kKdbCode = 0x6000007, kKdbName = 0x6000008;
constexpr uint32_t kTotalField = 0x600000a;
constexpr uint32_t kPercentField = 0x600000b;
constexpr uint32_t kMethodField = 0x600000c;
constexpr uint32_t kMonthRestField = 0x600000d;
constexpr uint32_t kMethodList = 1967373;
constexpr int64_t kPercentOnOpening = 50;
constexpr uint8_t kKekvAllocations = 2;
constexpr uint8_t kKekvCredits = 4;
enum RowStyle : int { kAutomaticStyle = 17, kPaidStyle = 64, kPostingStyle = 516 };
constexpr const char* kSumColumn = "KshTmpD_SumY";
constexpr const char* kNoteColumn = "KshTmpD_Cmt";

rt::FormFrame<> g_form("KSH\\wKshDistrDet");

// The window's state between its events.
struct RowsState {
    // Set by typed or cleared sums, notes and methods; taken back by a successful save and on
    // closing.
    bool modified;
    // The value of g_window.documentRcd before this window put its own header there; Close
    // restores it.
    int32_t callerDocument;
    bool networkDetail;
    int16_t cardFile;
    // Each block points at its g_distrFilter member, the same variable the grid's query takes as a
    // parameter.
    tervane::KekvComboBlock kekv;
    tervane::KpkComboBlock kpkv;
    tervane::KdbComboBlock kdb;
};
RowsState g_state;

// The descriptors are static because the returned structure only points at them. They refer to the
// global filter, so building them once is enough.
estimates::FilterFields FilterFields() {
    static MeroFD fields[] = {DataField("prmKshKEKV", &g_distrFilter.kekv, kTypeInt32),
                              DataField("prmKshKPKV", &g_distrFilter.kpkv, kTypeInt32),
                              DataField("prmKshOrg", &g_distrFilter.org, kTypeInt32),
                              DataField("prmKshKDB", &g_distrFilter.kdb, kTypeInt32)};
    return {&fields[0], &fields[1], &fields[2], &fields[3]};
}

void Redraw(uint32_t control) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->RedrawControl(nullptr, control);
}

// The record number is passed by value, since running the query again overwrites the buffer it
// comes from. The footer is computed before the form is refreshed, so the new totals are the ones
// shown.
void Refresh() {
    RefreshDistrGrid(&g_form, estimates::g_kshTmpD.rcd);
    KshDistrDetFooter();
    rt::XRefreshForm(&g_form);
}

void Total() {
    KshDistrDetTotal();
    Redraw(kTotalField);
}

// The annual estimate and the short KEKV come from the grid values, not from the argument, so the
// row passed in must be the grid's current one.
DistrRowValues LimitValues(const DistrWorkingRow& row) {
    return {row.kekv, row.kpkv, row.org, row.kdb, row.sum, g_distrGrid.annual, g_distrGrid.shortKekv};
}

// Leaves its result in g_distrGrid, where SumTyped picks it up for the limit check.
void MonthRest(const DistrWorkingRow& row) {
    g_distrGrid.monthRest = KshDistrCalcMonthRest(LimitValues(row), g_state.networkDetail);
    Redraw(kMonthRestField);
}

// The estimate's card file and whether it shows revenue codes.
bool EstimateShowsKdb() {
    int16_t cardFile = 0;
    int8_t showsKdb = 0;
    MeroFD estimate = DataField("prmKshRcd", &g_distr.kshRcd, kTypeInt32);
    MeroFD cardField = DataField("sKshAnlKrt", &cardFile, kTypeInt16);
    MeroFD kdbField = DataField("sKshShowKDB", &showsKdb, obligations::kInt8);
    obligations::NamedQuery query(sql::kEstimateCardFile, {&estimate}, {&cardField, &kdbField});
    // Without an estimate row both values stay 0: the KDB controls are hidden and the card command
    // is disabled.
    if (query.Run()) query.Next();
    g_state.cardFile = cardFile;
    return showsKdb != 0;
}

// Needs the saved filter to be loaded already, and runs before SetMenu, which depends on the card
// file found here.
void AttachFilters() {
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<tervane::b_KshKEKVCmbProc_> b_KshKEKVCmbProc_;
    static rt::Proxy<tervane::b_KshKPKCmbProc_> b_KshKPKCmbProc_;
    static rt::Proxy<tervane::b_KshKDBCmbProc_> b_KshKDBCmbProc_;
    static rt::Proxy<tervane::f_cmbAddItemKshOrg> f_cmbAddItemKshOrg;
    const auto year = static_cast<int16_t>(XYear(g_distr.dt));
    g_state.kekv = {&g_distrFilter.kekv, g_distr.mType == 0 ? kKekvAllocations : kKekvCredits};
    f_cmbAddUsrCombo_(kKekvCode, kKekvName, kavune::AsComboProc(b_KshKEKVCmbProc_.Entry()), &g_state.kekv,
                      sizeof g_state.kekv);
    g_state.kpkv = {&g_distrFilter.kpkv, static_cast<uint8_t>(g_distr.bjt), year};
    f_cmbAddUsrCombo_(kKpkvCode, kKpkvName, kavune::AsComboProc(b_KshKPKCmbProc_.Entry()), &g_state.kpkv,
                      sizeof g_state.kpkv);
    f_cmbAddItemKshOrg(kOrgCombo, 0, &g_distrFilter.org, year);
    // The estimate is read only when fond is 0. Otherwise the KDB list is attached at once and
    // cardFile keeps the 0 set on opening.
    if (g_distr.fond != 0 || EstimateShowsKdb()) {
        g_state.kdb = {&g_distrFilter.kdb, year};
        f_cmbAddUsrCombo_(kKdbCode, kKdbName, kavune::AsComboProc(b_KshKDBCmbProc_.Entry()), &g_state.kdb,
                          sizeof g_state.kdb);
        return;
    }
    for (const uint32_t control : {kKdbCaption, kKdbCode, kKdbName})
        rt::XShowCtlPrm(&g_form, control, 0, __FILE_NAME__, __LINE__);
}

void SetMenu() {
    static rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    s_Mnu_ItemFlag_(kRowsMenu, kAnalyticsItem, kavune::kMenuHidden, 1);
    s_Mnu_ItemFlag_(kRowsMenu, kAnalyticsItem, kavune::kMenuDisabled, 1);
    for (const int item : {kPostRows, kPostRow, kUnpostRows})
        s_Mnu_ItemFlag_(kRowsMenu, item, kavune::kMenuDisabled, 0);
    // Without a card file the editor has nothing to offer, so the command is greyed out.
    s_Mnu_ItemFlag_(kRowsMenu, kCellCards, kavune::kMenuDisabled, g_state.cardFile == 0 ? 1 : 0);
}

// The filter is loaded first because the lists and the first refresh use it. The state is cleared
// before the caller's document number is noted, or the number would be lost.
void Open() {
    static rt::Proxy<tervane::f_GetNstrDtl_> f_GetNstrDtl_;
    estimates::LoadFilterOf(kDistributionState, g_distr.rcd, FilterFields());
    estimates::LoadQueryOf(kDistributionState, g_distr.rcd, DistrGridField("gsQueryID"), DistrGridField("gsIsUser"));
    g_state = {};
    g_state.callerDocument = g_window.documentRcd;
    g_state.networkDetail = f_GetNstrDtl_() != 0;
    g_window.documentRcd = g_distr.rcd;
    g_distrGrid.method = 0;
    g_distrGrid.shortKekv = 0;
    AttachFilters();
    static const ValueListItem methods{kMethodList, kValueListParameter, nullptr};
    AttachValueList(kMethodField, methods, DistrGridField("sKshDstrMthdCd"));
    // With network detail the user can neither choose a method nor change the percent.
    for (const uint32_t control : {kPercentField, kMethodField})
        rt::XSetCtlEnabled(&g_form, control, g_state.networkDetail ? 0 : 1);
    g_distrGrid.percent = kPercentOnOpening;
    Refresh();
    SetMenu();
}

void Shown() {
    KshDistrDetSubCodeSums();
    FillKshTmpS(0);
    Refresh();
}

// The data set is released before the working rows are cleared, and the caller's document number
// is back in place before the final FillKshTmpS.
void Close() {
    static rt::Proxy<tervane::f_ClearTmpD_> f_ClearTmpD_;
    CloseDistrGrid();
    f_ClearTmpD_(g_distr.rcd);
    estimates::SaveFilterOf(kDistributionState, g_distr.rcd, FilterFields());
    estimates::SaveQueryOf(kDistributionState, g_distr.rcd, DistrGridField("gsQueryID"), DistrGridField("gsIsUser"));
    g_state.modified = false;
    g_window.documentRcd = g_state.callerDocument;
    FillKshTmpS(1);
}

// A failed save keeps the modified mark, so the question comes back.
bool Save() {
    if (!KshDistrDetSave()) return false;
    g_state.modified = false;
    Redraw(kTotalField);
    return true;
}

// False only when the user wanted the rows saved and the save failed: the caller stops there.
bool OfferSave() { return obligations::SavedWhenWanted(g_state.modified, &Save); }

// Null when no descriptor is returned for the grid; callers treat that as a column that does not
// match.
const char* FocusedColumn() {
    const MeroFD* field = rt::XCtlFD(&g_form, kDistrRowsGrid);
    return field != nullptr ? field->name : nullptr;
}

bool FocusedOn(const char* column) {
    const char* focused = FocusedColumn();
    return focused != nullptr && std::strcmp(focused, column) == 0;
}

// The styles are applied in a fixed order. An automatic row with a nonzero entry state gets 17
// first and 516 last.
void ShowRowStyle() {
    static rt::Proxy<kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    const DistrWorkingRow row = CurrentDistrRow();
    if (row.autoMark != 0) s_SetRecordStyle_(0, kDistrRowsGrid, kAutomaticStyle);
    // Only a row with a positive parRcd is looked up for flow.
    if (row.parRcd > 0 && KshDistrDetHasFlow(row.parRcd)) s_SetRecordStyle_(0, kDistrRowsGrid, kPaidStyle);
    if (g_distrGrid.entryState != 0) s_SetRecordStyle_(0, kDistrRowsGrid, kPostingStyle);
}

// The typed sum is rounded, written, rolled up and totalled before the checks read it; 1 after an
// overrun.
int SumTyped() {
    // Rounding comes before the copy below; the copy would otherwise carry the unrounded sum into
    // the working rows.
    obligations::RoundTypedSum(rt::XCtlFD(&g_form, kDistrRowsGrid));
    DistrWorkingRow row = CurrentDistrRow();
    // A sum typed by hand no longer counts as automatic.
    row.autoMark = 0;
    KshDistrDetCalcRest();
    KshDistrDetWriteRow(row);
    Total();
    // Has to precede the limit check, which takes the month rest as an argument.
    MonthRest(row);
    // Checked before the refresh, while the grid values still belong to the row just typed.
    const bool overrun = KshDistrCheckLimits(LimitValues(row), g_distrGrid.monthRest);
    Refresh();
    return overrun ? 1 : 0;
}

// Sets the modified mark itself, because this event does not pass through FieldChanged. The buffer
// shows the old sum until the refresh reads the row back.
void SumCleared() {
    DistrWorkingRow row = CurrentDistrRow();
    row.sum = 0;
    row.autoMark = 0;
    KshDistrDetWriteRow(row);
    g_state.modified = true;
    Total();
    Refresh();
}

// Enter in the sum column takes the typed value and goes on to the next row's sum.
void NextRow() {
    // The input is accepted before moving, so the value goes to the row it was typed in. The data
    // set is fetched only afterwards, since a refresh in between would replace it.
    rt::XAcceptInput(&g_form);
    if (TableDescr* rows = DistrGridRows()) rt::XNext(rows);
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(nullptr, kDistrRowsGrid, VELTA_SOURCE_FILE, __LINE__);
}

// The result goes back to the window as the event's answer; only a typed sum that overruns a limit
// gives 1.
int FieldChanged(uint32_t control) {
    if (control == kMethodField) {
        // The method works on a list taken from the data set, so the walk over the rows is over
        // before any sum changes.
        std::vector<DistrMethodRow> rows = DistrGridMethodRows();
        KshDistrDetApplyMethod(g_distrGrid.method, g_distrGrid.percent, rows);
        g_state.modified = true;
        Total();
        Refresh();
        return 0;
    }
    // The percent field also ends up here: a new percent changes no sums by itself and is used the
    // next time a method is chosen.
    if (control != kDistrRowsGrid) {
        static rt::Proxy<kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
        s_Cmb_ReadItem_(0);
        Refresh();
        return 0;
    }
    // Marked before the column is looked at, so an overrun sum still counts as an unsaved change.
    g_state.modified = true;
    if (FocusedOn(kSumColumn)) return SumTyped();
    // A note affects no sums, so the row is written without totals, checks or refresh.
    if (FocusedOn(kNoteColumn)) KshDistrDetWriteRow(CurrentDistrRow());
    return 0;
}

// Answers 1 to refuse the edit; controls outside the grid are never refused here.
int EditRequested(uint32_t control) {
    if (control != kDistrRowsGrid) return 0;
    return KshDistrDetEditRefused(CurrentDistrRow()) ? 1 : 0;
}

void CellCards() {
    // Noted before the save, so the grid can return to the row the user chose.
    const int32_t standing = estimates::g_kshTmpD.rcd;
    if (g_state.modified &&
        rt::XQueryBoxStr("Внимание!", "Для разнесения аналитических карточек необходимо сохранить документ! Сохранить?",
                         0, 0) == decl::maltorn::kAnswerYes)
        Save();
    // The rows are read again so that the row handed to the editor reflects the save. This also
    // happens when the user answers no.
    RefreshDistrGrid(&g_form, standing);
    KshDistrDetCards(CurrentDistrRow(), FocusedColumn(), g_state.cardFile);
}

// Returns 1 for a command it knows. All of them except closing end in a refresh, even when the
// save was refused or failed.
int Command(int event) {
    switch (event) {
        case kPostRow:
            if (OfferSave()) KshDistrPostRow(g_distrGrid.entryState);
            break;
        case kUnpostRows:
            KshDistrUnpostRows(0);
            break;
        case kPostRows:
            if (OfferSave()) KshDistrPostRows(0);
            break;
        case kCellCards:
            CellCards();
            break;
        case kSave:
            if (obligations::SaveWanted(true)) Save();
            break;
        // A failed save keeps the window open, yet the event still counts as handled.
        case kEventCloseRequest:
            if (OfferSave()) rt::XEndForm(kEventOk);
            return 1;
        default:
            return 0;
    }
    Refresh();
    return 1;
}

}  // namespace

// For control events the argument is the control's number; events not listed here go to Command
// without it.
int KshDistrDetProc(int event, intptr_t argument) {
    const auto control = static_cast<uint32_t>(argument);
    switch (event) {
        case kEventOpened:
            Open();
            return 0;
        case kEventBind:
            Shown();
            return 0;
        case kEventClosing:
            Close();
            return 0;
        case kEventFieldChanged:
            return FieldChanged(control);
        case kEventEditRequest:
            return EditRequested(control);
        case kEventRowStyle:
            if (control == kDistrRowsGrid) ShowRowStyle();
            return 0;
        case kEventCurrentRowChanged:
            if (control == kDistrRowsGrid) MonthRest(CurrentDistrRow());
            return 0;
        case kEventEnter:
            // Enter is taken over only in the sum column; elsewhere 0 reports it as not handled.
            if (control != kDistrRowsGrid || !FocusedOn(kSumColumn)) return 0;
            NextRow();
            return 1;
        case kClear:
            if (control != kDistrRowsGrid || !FocusedOn(kSumColumn)) return 0;
            SumCleared();
            return 1;
        default:
            return Command(event);
    }
}

int RunDistrRows() {
    const CFormCallback callback(&KshDistrDetProc);
    return rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
}

}  // namespace velta::network
