/*
 * Sets up, refreshes and ends the grid lists of both estimate windows and finds the records behind
 * their current rows. The window kind in g_lists must be set before SetUpEstimateLists, because it
 * picks the frame, grid, kind and state record. The estimate list runs directly over the Tervane
 * table, while the change list runs over the result of a named query for one estimate. The pointer
 * g_lists.changes.dataSet therefore also tells whether there is a change list, and the functions
 * that end or refresh that list clear it.
 */
#include "list_blocks.h"

#include <initializer_list>
#include <optional>
#include <vector>

#include "estimate_tables.h"
#include "list_statements.h"
#include "module_fields.h"
#include "named_query.h"
#include "table_definition.h"
#include "velta/abi/forms.h"
#include "velta/abi/widgets.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/tables.h"

namespace velta::estimates {

EstimateLists g_lists{};

namespace {

namespace kavune = decl::kavune;

constexpr int32_t kExpenditureKind = 30;
constexpr int32_t kEstimatesKind = 20;
constexpr int32_t kChangesKind = 21;
constexpr int32_t kListStyle = 65;

rt::FormFrame<> g_expenditureFrame("KSH\\wTervanePri");
rt::FormFrame<> g_estimatesFrame("KSH\\wTervaneRas");

// The change list's rows: the certificates the site entered for the current estimate.
struct ChangeRow {
    int32_t rcd;
    char portion[TextBytes(20)];
    uint16_t date;
    int8_t stt;
};
// The query's fields are bound to this one buffer, so it holds the row the change list stands on;
// ReloadCurrentChange takes the key from it.
ChangeRow g_changeRow;
MeroFD g_changeFields[] = {DataField("KshChng_Rcd", &g_changeRow.rcd, kTypeInt32),
                           DataField("KshChng_Portion", g_changeRow.portion, kTypeText, 20),
                           DataField("KshChng_Dt", &g_changeRow.date, kTypeDate),
                           DataField("KshChng_Stt", &g_changeRow.stt, obligations::kInt8)};
// Bound to the query by address through g_pKshRcd, so it has to be set before the statement runs.
int32_t g_changesOf = 0;
MeroFD g_pKshRcd = DataField("pKshRcd", &g_changesOf, kTypeInt32);
std::optional<obligations::NamedQuery> g_changeRows;

rt::Proxy<kavune::s_DSRX_InitEx_> s_DSRX_InitEx_;
rt::Proxy<kavune::s_DSRX_SetBaseSynonym_> s_DSRX_SetBaseSynonym_;
rt::Proxy<kavune::s_DSRX_SetUniqueKeys_> s_DSRX_SetUniqueKeys_;
rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;

// The estimate list's flag columns, wherever the list shows them, present their values as check
// marks.
int PresentFlagColumns(kavune::DsrxList* list) {
    static rt::Proxy<kavune::s_DSRX_IsFldInDSR_> s_DSRX_IsFldInDSR_;
    constexpr const char* kFlagFields[] = {"Tervane_GlPlan", "Tervane_OrPlan", "Tervane_SKEKV",
                                           "Tervane_KEKV",   "Tervane_Est",    "Tervane_Budget"};
    std::vector<uint32_t> columns;
    for (const char* name : kFlagFields) {
        MeroFD field{};
        field.name = name;
        // Column 0 means that the list does not show the field, so a layout without some of the
        // flags is fine.
        if (const uint32_t column = s_DSRX_IsFldInDSR_(list, &field); column != 0) columns.push_back(column);
    }
    Kavune::TObject* grid = columns.empty() ? nullptr : rt::XGridControl(list->frame, list->grid);
    if (grid == nullptr) return 0;
    for (const uint32_t column : columns)
        if (Kavune::TColumn* object = grid->Column(column)) object->SetPresentation(1);
    return 1;
}

// Prepares a block for InitList but leaves the data set empty; the caller sets that afterwards, as
// the block is cleared here first.
void FillBlock(kavune::DsrxList& list, MeroBFrame* frame, uint32_t grid, int32_t kind, ListWindowState& state) {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    list = {};
    list.frame = frame;
    list.grid = grid;
    list.task = info != nullptr ? info->taskCode : 0;
    list.twenty = kind;
    // The block gets the addresses of the state words, not copies, so the state record must live
    // as long as the list. Those in g_lists do.
    list.firstState = &state.first;
    list.secondState = &state.rememberedEstimate;
    list.reserved = kListStyle;
}

// Needs a filled block with its data set already in place. The synonym and the unique key are set
// only after a successful initialisation.
bool InitList(kavune::DsrxList& list, const char* synonym, const char* key) {
    if (s_DSRX_InitEx_(&list, rt::g_meroModule) == 0) return false;
    s_DSRX_SetBaseSynonym_(&list, synonym);
    s_DSRX_SetUniqueKeys_(&list, key);
    return true;
}

// The change list's data set anew for the current estimate; false when its statement failed.
bool ReadChangeRows() {
    g_changesOf = g_tervane.rcd;
    // Emplacing destroys the previous query, so a list that still runs over its data set must be
    // ended before this is called.
    g_changeRows.emplace(sql::kChangeList, std::initializer_list<MeroFD*>{&g_pKshRcd, &g_prmKshMyNetCd},
                         g_changeFields);
    if (!g_changeRows->Run()) {
        g_changeRows.reset();
        return false;
    }
    g_lists.changes.dataSet = g_changeRows->DataSet();
    return true;
}

// Reads the current row of the list's base again and finds it by its key in index 1.
int FindAgain(TableDescr* table) {
    // The caller must have put the key into the record buffer. Index 1 stays selected afterwards,
    // unlike in PositionEstimateList.
    rt::XSelectIndex(table, 1);
    return rt::XFastGetKey(table, __FILE_NAME__, __LINE__) != 0 ? 1 : 0;
}

}  // namespace

ListWindowState& CurrentWindowState() {
    return g_lists.window == ListWindow::kExpenditure ? g_lists.expenditureState : g_lists.estimatesState;
}

int SetUpEstimateLists() {
    g_values.docOfList = 0;
    const bool expenditure = g_lists.window == ListWindow::kExpenditure;
    FillBlock(g_lists.estimates, expenditure ? &g_expenditureFrame : &g_estimatesFrame,
              expenditure ? kExpenditureGrid : kEstimateGrid, expenditure ? kExpenditureKind : kEstimatesKind,
              CurrentWindowState());
    g_lists.estimates.dataSet = &g_tervaneTable;
    g_lists.setUp = InitList(g_lists.estimates, "Tervane", "Tervane_Rcd");
    if (g_lists.setUp) {
        static rt::Proxy<kavune::s_DSRX_SetAfterRefreshProc_> s_DSRX_SetAfterRefreshProc_;
        s_DSRX_SetAfterRefreshProc_(&g_lists.estimates, PresentFlagColumns);
    }
    // The expenditure window is finished here: it has no change list, and its result depends on
    // the estimate list alone.
    if (!g_lists.setUp || expenditure) return g_lists.setUp ? 1 : 0;
    // The block is filled before the rows are read, since filling clears the whole block and would
    // wipe the data set that ReadChangeRows stores in it.
    FillBlock(g_lists.changes, &g_estimatesFrame, kChangeGrid, kChangesKind, g_lists.estimatesState);
    g_lists.setUp = ReadChangeRows() && InitList(g_lists.changes, "KshChanges", "KshChng_Rcd");
    return g_lists.setUp ? 1 : 0;
}

void EndEstimateLists() {
    // Both lists are ended before the query is reset, because the change list runs over the
    // query's data set.
    s_DSRX_Term_(&g_lists.estimates);
    if (g_lists.changes.dataSet != nullptr) s_DSRX_Term_(&g_lists.changes);
    g_lists.changes.dataSet = nullptr;
    g_changeRows.reset();
    g_lists.setUp = false;
}

int RefreshChangeList() {
    if (g_lists.changes.dataSet == nullptr) return 0;
    // The copy carries frame, grid, kind and state addresses over the end of the old list; only
    // the data set is exchanged.
    kavune::DsrxList block = g_lists.changes;
    s_DSRX_Term_(&g_lists.changes);
    // Cleared before the new read, so that after a failed statement the list counts as absent:
    // later refreshes return 0 and EndEstimateLists skips it.
    g_lists.changes.dataSet = nullptr;
    if (!ReadChangeRows()) return 0;
    block.dataSet = g_lists.changes.dataSet;
    g_lists.changes = block;
    return InitList(g_lists.changes, "KshChanges", "KshChng_Rcd") && s_DSRX_Refresh_(&g_lists.changes, 0) != 0 ? 1 : 0;
}

bool ChangeListShowsAny() {
    TableDescr* rows = g_lists.changes.dataSet;
    if (rows == nullptr) return false;
    // Probes for a first row and goes back to the top, so the row the data set stood on before the
    // call is not kept.
    rt::XTop(rows);
    const bool any = rt::XNext(rows) != 0;
    rt::XTop(rows);
    return any;
}

int ReloadCurrentEstimate() {
    TableDescr* headers = &g_tervaneTable;
    if (rt::XHasRecord(headers) == 0 || rt::XLoadCurrent(headers) == 0) return 0;
    return FindAgain(headers);
}

int ReloadCurrentChange() {
    TableDescr* rows = g_lists.changes.dataSet;
    if (rows == nullptr || rt::XHasRecord(rows) == 0) return 0;
    // The list's rows come from a query and not from the table, so the key is carried into the
    // table's own buffer before the search.
    g_kshChanges.rcd = g_changeRow.rcd;
    return FindAgain(&g_kshChangesTable);
}

void PositionEstimateList(int32_t estimate) {
    TableDescr* headers = &g_tervaneTable;
    // The index is remembered because the key search needs index 1, while the list may be sorted
    // by another one. The result of the search is not reported.
    const uint32_t index = rt::XCurIndex(headers);
    rt::XSelectIndex(headers, 1);
    g_tervane.rcd = estimate;
    rt::XFastGetKey(headers, __FILE_NAME__, __LINE__);
    rt::XSelectIndex(headers, index);
}

}  // namespace velta::estimates
