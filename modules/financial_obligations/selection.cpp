/*
 * Runs a form that lists financial obligations and answers the id of the one the user accepts.
 * f_RubFinSelDoc_ puts its arguments into g_filter, which the list statement reads, and the form's
 * events then open the list, take the current row from g_row and close the list again. The saved
 * state is loaded before the form runs and stored after it. Filter, row, list and choice are
 * file-wide, so one selection can run at a time.
 */
#include "selection.h"

#include <optional>

#include "financial_obligations/exports.h"
#include "form.h"
#include "named_query.h"
#include "obligation_lines_text.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"
#include "velta/form_frame.h"
#include "velta/menus.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::brasko {
namespace {

namespace kavune = decl::kavune;
namespace ob = obligations;

// Serves both as the grid's control id and as the event number under which RubFinSelForm hears
// from the grid.
constexpr uint32_t kListGrid = 150994945;
constexpr int32_t kSelectionTask = 401;
constexpr uint32_t kStateSize = 86;
constexpr size_t kBreakdownChars = 255;

rt::FormFrame<> g_form("FIN\\wRubFinSel");

// The filter the list statement reads.
struct Filter {
    int32_t document;
    int32_t counterparty;
    int32_t account;
    uint16_t minimumDate;
    uint8_t any;  // 1 only while f_RubFinSelDocEx_ runs
};
Filter g_filter;
MeroFD g_filterFields[] = {
    ob::StoredField("sFinPrmDocRcd", "Параметр ID документа", &g_filter.document, ob::kInt32),
    ob::StoredField("sFinPrmPtnRcd", "ID контрагента", &g_filter.counterparty, ob::kInt32),
    ob::StoredField("sFinPrmSchRcd", "ID счета", &g_filter.account, ob::kInt32),
    ob::StoredField("sFinPrmDatMin", "Дата минимальная", &g_filter.minimumDate, ob::kDate),
    ob::StoredField("sFinPrmSelAny", "Признак выбора любого обязательства", &g_filter.any, ob::kByte),
};

// One row of the list.
struct Row {
    int32_t rcd;
    uint16_t date;
    int32_t number;
    char regNum[TextBytes(100)];
    int64_t sum;
    int64_t paid;
    int64_t rest;
    char breakdown[TextBytes(kBreakdownChars)];  // sFinRstShRz: "Разноска по шифрам"
};
Row g_row;
constexpr MeroFD Amount(const char* name, int64_t* storage) { return DataField(name, storage, ob::kSum, 0, 2); }
MeroFD g_rowFields[] = {
    ob::StoredField("RubFin_Rcd", nullptr, &g_row.rcd, ob::kInt32),
    ob::StoredField("RubFin_Dt", nullptr, &g_row.date, ob::kDate),
    ob::StoredField("RubFin_NmrR", nullptr, &g_row.number, ob::kInt32),
    ob::TextField("RubFin_RegNum", nullptr, g_row.regNum),
    Amount("sFinRstSm", &g_row.sum),
    Amount("sFinRstSmPaid", &g_row.paid),
    Amount("sFinRstSmPRest", &g_row.rest),
    ob::TextField("sFinRstShRz", "Разноска по шифрам", g_row.breakdown),
};

// The two int32_t cells lie at bytes 36 and 40 and end at byte 44, inside the 86. Both offsets are
// multiples of 4, so the cells are aligned only because the array itself is.
alignas(int32_t) uint8_t g_savedState[kStateSize];  // the list reads two cells of it
kavune::DsrxList g_list;
std::optional<ob::NamedQuery> g_rows;  // the list's statement while the form runs
// Outlives the list and is not cleared between runs, so it means something only after a form that
// ended with kEventOk.
int32_t g_chosen;                      // the obligation accepted last

rt::Proxy<decl::quentar::s_LoadSaveTaskStt_> s_LoadSaveTaskStt_;
rt::Proxy<kavune::s_DSRX_InitEx_> s_DSRX_InitEx_;
rt::Proxy<kavune::s_DSRX_SetReadCallbackProc_> s_DSRX_SetReadCallbackProc_;
rt::Proxy<kavune::s_DSRX_SetUniqueKeys_> s_DSRX_SetUniqueKeys_;
rt::Proxy<kavune::s_DSRX_SetBaseSynonym_> s_DSRX_SetBaseSynonym_;
rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
rt::Proxy<decl::brasko::f_RubFinEdtDoc_> f_RubFinEdtDoc_;

// Called with 0 to load before the form and with 1 to store after it. User 0 stands in when no
// system information is available.
void LoadSaveState(int save) {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    s_LoadSaveTaskStt_(save, 2, info != nullptr ? info->user : 0, kSelectionTask, g_savedState, kStateSize);
}

// The KEKV lines of the row's obligation as "line/code=sum " pieces, cut at the field's length.
int RubFinSelReadRow(int32_t, TableDescr* row) { return ob::ReadObligationLines(sql::kSelectionBreakdown, row); }

void SetMenus() {
    for (int item : {322, 60468, 318}) rt::XMnuItemVisible(193, item, 0);
    rt::XMnuItemVisible(212, 366, 0);
    for (int item : {389, 390, 391, 393}) rt::XMnuItemVisible(786, item, 0);
    rt::XMnuItemVisible(212, 321, 1);
    rt::XMnuItemVisible(786, 385, 1);
}

// The list over its statement's rows; false when it could not be set up.
bool OpenList() {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->ShowControl(&g_form, kListGrid, 1, __FILE_NAME__, __LINE__);
    // emplace destroys a statement still held from before. The descriptors passed here point into
    // g_filter and g_row, which are file-wide and so outlive the statement.
    g_rows.emplace(sql::kSelectionList,
                   std::initializer_list<MeroFD*>{&g_filterFields[0], &g_filterFields[1], &g_filterFields[2],
                                                  &g_filterFields[3], &g_filterFields[4]},
                   std::initializer_list<MeroFD*>{&g_rowFields[0], &g_rowFields[1], &g_rowFields[2], &g_rowFields[3],
                                                  &g_rowFields[4], &g_rowFields[5], &g_rowFields[6], &g_rowFields[7]});
    // Clearing the list leaves dataSet null until the statement has run. If Run fails, HasRow
    // answers false and CloseList does not call s_DSRX_Term_.
    g_list = {};
    g_list.frame = &g_form;
    g_list.grid = kListGrid;
    g_list.task = kSelectionTask;
    g_list.firstState = reinterpret_cast<int32_t*>(g_savedState + 36);
    g_list.secondState = reinterpret_cast<int32_t*>(g_savedState + 40);
    if (!g_rows->Run()) return false;
    g_list.dataSet = g_rows->DataSet();
    if (s_DSRX_InitEx_(&g_list, rt::g_meroModule) == 0) return false;
    s_DSRX_SetReadCallbackProc_(&g_list, RubFinSelReadRow);
    s_DSRX_SetUniqueKeys_(&g_list, "RubFin_Rcd");
    s_DSRX_SetBaseSynonym_(&g_list, "RubFin");
    // The first refresh comes after the read callback, the unique key and the base synonym have
    // been set.
    s_DSRX_Refresh_(&g_list, 0);
    FocusControl(&g_form, kListGrid);
    return true;
}

// The null test comes first, so XHasRecord is asked only about a data set that the list holds.
bool HasRow() { return g_list.dataSet != nullptr && rt::XHasRecord(g_list.dataSet) != 0; }

// Runs twice in a normal selection, at kEventClosing and after XRunForm; the null dataSet makes
// the second call skip s_DSRX_Term_. The list is ended before its statement is destroyed, because
// it works on that statement's data set.
void CloseList() {
    if (g_list.dataSet != nullptr) s_DSRX_Term_(&g_list);
    g_list.dataSet = nullptr;
    g_rows.reset();
}

int RubFinSelForm(int event, intptr_t argument) {
    // The list sees every event first; one it answers with nonzero never reaches the switch.
    if (s_DSRX_Proc_(&g_list, event, argument) != 0) return 1;
    switch (event) {
        case kEventOpened:
            SetMenus();
            return OpenList() ? 0 : 1;
        case kEventMenuStates:
            if (g_list.dataSet != nullptr) {
                // Only whether there are rows matters here, so the count is asked for with a limit
                // of 1.
                const int rows = rt::YRecCountLimit(g_list.dataSet, 1) > 0 ? 1 : 0;
                for (int item : {13, 321}) rt::XMnuItemEnable(193, item, rows);
                for (int item : {10, 60417}) rt::XMnuItemEnable(212, item, rows);
            }
            return 0;
        case kEventEnterAlt:
        case kEventOk:
            // Without a current row there is nothing to accept.
            if (!HasRow()) return 1;
            // The id is copied out before the form ends, because closing the form closes the list
            // behind g_row.
            g_chosen = g_row.rcd;
            rt::XEndForm(kEventOk);
            return 1;
        case kEventEsc:
        case kEventCancel:
            // Esc and Cancel both end the form with kEventCancel, which f_RubFinSelDoc_ turns into
            // 0.
            rt::XEndForm(kEventCancel);
            return 1;
        case kEventClosing:
            CloseList();
            return 0;
        case static_cast<int>(kListGrid):
            // Passes the current row to f_RubFinEdtDoc_ and leaves the form running; this does not
            // accept the row.
            if (HasRow()) f_RubFinEdtDoc_(g_row.rcd, 0, uint8_t{0}, g_list.dataSet);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

int32_t f_RubFinSelDoc_(int32_t document, int32_t counterparty, uint8_t account, uint16_t minimumDate) {
    // Has to come before the form, since OpenList points the list at two cells of this buffer.
    LoadSaveState(0);
    g_filter.document = document;
    g_filter.counterparty = counterparty;
    g_filter.account = account;
    g_filter.minimumDate = minimumDate;
    const CFormCallback callback(RubFinSelForm);
    const int end = rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
    // Covers a form that ended without kEventClosing; otherwise it finds nothing left to close.
    CloseList();
    LoadSaveState(1);
    // Any other ending answers 0, so a choice left in g_chosen by an earlier run is not handed
    // out.
    return end == kEventOk ? g_chosen : 0;
}

int32_t f_RubFinSelDocEx_() {
    // f_RubFinSelDoc_ does not touch this field, so the flag holds through its run. It is cleared
    // afterwards, or the next ordinary selection would run with it set.
    g_filter.any = 1;
    const int32_t chosen = f_RubFinSelDoc_(0, 0, 0, 0);
    g_filter.any = 0;
    return chosen;
}

}  // namespace velta::brasko
