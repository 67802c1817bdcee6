/*
 * Runs the two grids of the main window, each over a query whose rows land in a static row buffer.
 * RunStatement builds the query from the grid's setting and the window's parameters and hands its
 * data set to the grid's DsrxList. InitGrid does this before registering the list with the window
 * library, RefreshGrid repeats it, and TermGrid takes it all down. The current row is read from
 * the buffers, which count only while GridHasRow is true. Grid, query and buffer of one index
 * belong together and have to change together.
 */
#include "network_grids.h"

#include <cstring>
#include <optional>

#include "named_query.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "window_values.h"

namespace velta::network {

OrgGridRow g_orgRow;

namespace {

namespace kavune = decl::kavune;
namespace ob = obligations;

constexpr uint32_t kKeyIndex = 1;
constexpr int32_t kGridTask = 730;
constexpr int32_t kGridKind = 24;
constexpr uint8_t kMarkByte = 3;
constexpr int kRedrawRow = 24;
constexpr int kRedrawControl = 25;

struct DistrGridRow {
    int32_t rcd;
    char num[TextBytes(20)];
    uint16_t dt;
    int64_t sum;
    int8_t fond;
    int8_t bjt;
    int8_t stt;
    int32_t krk;
};
// Filled by the distribution query through g_distrFields. SeekKey also writes its rcd, to pass the
// key it looks for.
DistrGridRow g_distrRow;

// The names must match the columns of the statement's result. OrgEdt_Rcd is also the unique key by
// which SeekKey finds a row.
MeroFD g_orgFields[] = {
    ob::StoredField("OrgEdt_Rcd", nullptr, &g_orgRow.rcd, ob::kInt32),
    ob::StoredField("OrgEdt_GrpRcd", nullptr, &g_orgRow.grpRcd, ob::kInt32),
    ob::StoredField("OrgEdt_KPOL", nullptr, &g_orgRow.kpol, ob::kInt32),
    ob::TextField("OrgEdt_EDRPOU", nullptr, g_orgRow.edrpou),
    ob::TextField("OrgEdt_ShNm", nullptr, g_orgRow.shNm),
    ob::TextField("OrgEdt_KRK", nullptr, g_orgRow.krk),
    ob::TextField("OrgEdt_KVK", nullptr, g_orgRow.kvk),
    ob::StoredField("OrgEdt_DtBeg", nullptr, &g_orgRow.dtBeg, ob::kDate),
    ob::StoredField("OrgEdt_DtEnd", nullptr, &g_orgRow.dtEnd, ob::kDate),
    ob::StoredField("OrgEdt_CdSte", nullptr, &g_orgRow.cdSte, ob::kInt32),
    ob::StoredField("OrgEdt_Oper", nullptr, &g_orgRow.oper, ob::kInt32),
    ob::StoredField("sOrgEdt_KVVEdt", nullptr, &g_orgRow.kvvEdt, ob::kInt32),
};
MeroFD g_distrFields[] = {
    ob::StoredField("Distr_Rcd", nullptr, &g_distrRow.rcd, ob::kInt32),
    ob::TextField("Distr_Num", nullptr, g_distrRow.num),
    ob::StoredField("Distr_Dt", nullptr, &g_distrRow.dt, ob::kDate),
    ob::StoredField("Distr_Sum", nullptr, &g_distrRow.sum, ob::kSum),
    ob::StoredField("Distr_Fond", nullptr, &g_distrRow.fond, ob::kInt8),
    ob::StoredField("Distr_Bjt", nullptr, &g_distrRow.bjt, ob::kInt8),
    ob::StoredField("Distr_Stt", nullptr, &g_distrRow.stt, ob::kInt8),
    ob::StoredField("Distr_KRK", nullptr, &g_distrRow.krk, ob::kInt32),
};

// What differs between the two grids, so that the code below can serve both. `statement` is a
// reference and `row` a span, so both rely on objects that outlive the setting.
struct GridSetting {
    uint32_t control;
    uint32_t markSet;
    const char* key;
    const char* synonym;
    const ob::Statement& statement;
    std::span<MeroFD> row;
};

GridSetting SettingOf(GridIndex index) {
    // An index other than kDistributions gets the organisations' setting.
    if (index == kDistributions)
        return {kDistributionGrid, kMarkedDistributions,   "Distr_Rcd",
                "KshDistr",        sql::kDistributionList, g_distrFields};
    return {kOrganisationGrid, kMarkedOrganisations, "OrgEdt_Rcd", "KshOrg", sql::kOrganisationList, g_orgFields};
}

kavune::DsrxList g_grids[2];
std::optional<ob::NamedQuery> g_rows[2];

// The after-build step: the rows are found by their unique key on index 1.
void RunStatement(GridIndex index) {
    const GridSetting setting = SettingOf(index);
    // emplace destroys the previous query before building the new one, so the old data set pointer
    // is not to be used from here on.
    g_rows[index].emplace(setting.statement, std::initializer_list<MeroFD*>{}, setting.row);
    // Both statements get the same window fields as parameters.
    for (const char* name :
         {"prmOrgIDGrp", "pAllSites", "prmOrgCdSte", "prmOrgShowDel", "prmDtBeg", "prmDtEnd", "prmKshMyNetCd"})
        g_rows[index]->Params().Add(WindowField(name));
    TableDescr* rows = g_rows[index]->Run() ? g_rows[index]->DataSet() : nullptr;
    // Stored even when the run failed: null then marks the grid as having no rows, which the other
    // functions test for.
    g_grids[index].dataSet = rows;
    // The index is defined only where the data set lacks it, and SeekKey depends on it.
    if (rows != nullptr && rt::XHasIndex(rows, kKeyIndex) == 0) rt::XDefineIndex(rows, kKeyIndex, setting.key);
}

// The key of the grid's current row, 0 without one.
int32_t CurrentKey(GridIndex index) {
    if (!GridHasRow(index)) return 0;
    return index == kDistributions ? g_distrRow.rcd : g_orgRow.rcd;
}

bool SeekKey(GridIndex index, int32_t key) {
    TableDescr* rows = g_grids[index].dataSet;
    if (rows == nullptr || key == 0) return false;
    // The index in use is remembered and selected again after the search, so the order the grid
    // shows its rows in is not changed by it.
    const uint32_t used = rt::XCurIndex(rows);
    rt::XSelectIndex(rows, kKeyIndex);
    // XGetKey takes the sought value from the bound key field, so the key goes into the row buffer
    // of this grid first.
    if (index == kDistributions) {
        g_distrRow.rcd = key;
    } else {
        g_orgRow.rcd = key;
    }
    const bool found = rt::XGetKey(rows, VELTA_SOURCE_FILE, __LINE__) != 0;
    rt::XSelectIndex(rows, used);
    return found;
}

}  // namespace

kavune::DsrxList& Grid(GridIndex index) { return g_grids[index]; }

bool InitGrid(GridIndex index) {
    static rt::Proxy<kavune::s_DSRX_InitEx_> s_DSRX_InitEx_;
    static rt::Proxy<kavune::s_DSRX_SetUniqueKeys_> s_DSRX_SetUniqueKeys_;
    static rt::Proxy<kavune::s_DSRX_SetBaseSynonym_> s_DSRX_SetBaseSynonym_;
    static rt::Proxy<kavune::s_SDRX_SetMarkAbsField_> s_SDRX_SetMarkAbsField_;
    const GridSetting setting = SettingOf(index);
    kavune::DsrxList& grid = g_grids[index];
    // Clears what an earlier InitGrid left, so members not set below start from zero.
    grid = {};
    grid.grid = setting.control;
    grid.task = kGridTask;
    grid.twenty = kGridKind;
    grid.reserved = index;
    grid.firstState = &g_window.firstCells[index];
    grid.secondState = &g_window.secondCells[index];
    grid.markSet = setting.markSet;
    grid.markByte = kMarkByte;
    // Has to come before s_DSRX_InitEx_, which needs the data set in the list; without one the
    // setup ends with false.
    RunStatement(index);
    if (grid.dataSet == nullptr || s_DSRX_InitEx_(&grid, rt::g_meroModule) == 0) return false;
    s_DSRX_SetUniqueKeys_(&grid, setting.key);
    s_SDRX_SetMarkAbsField_(&grid, setting.key);
    s_DSRX_SetBaseSynonym_(&grid, setting.synonym);
    return true;
}

void TermGrid(GridIndex index) {
    static rt::Proxy<decl::quentar::s_ClearMarks_> s_ClearMarks_;
    static rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
    s_ClearMarks_(g_grids[index].markSet);
    // The library lets go of the list while its data set still exists; only then is the pointer
    // cleared and the query that owns the rows destroyed.
    if (g_grids[index].dataSet != nullptr) s_DSRX_Term_(&g_grids[index]);
    g_grids[index].dataSet = nullptr;
    g_rows[index].reset();
}

int RefreshGrid(GridIndex index) {
    static rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    RunStatement(index);
    // A failed statement gives 0 and leaves the library uncalled.
    return g_grids[index].dataSet != nullptr ? s_DSRX_Refresh_(&g_grids[index], 0) : 0;
}

bool GridHasRow(GridIndex index) {
    return g_grids[index].dataSet != nullptr && rt::XHasRecord(g_grids[index].dataSet) != 0;
}

int32_t CurrentDistribution() { return CurrentKey(kDistributions); }

bool ReadDistributionRow(DistrRecord& shown) {
    if (!GridHasRow(kDistributions)) return false;
    // Clears the header members that the grid has no column for. Without a row the function has
    // already returned and `shown` is untouched.
    shown = {};
    shown.rcd = g_distrRow.rcd;
    // The size is that of the target, so g_distrRow.num must not be made shorter than
    // DistrRecord's num.
    std::memcpy(shown.num, g_distrRow.num, sizeof shown.num);
    shown.dt = g_distrRow.dt;
    shown.sum = g_distrRow.sum;
    shown.fond = g_distrRow.fond;
    shown.bjt = g_distrRow.bjt;
    shown.stt = g_distrRow.stt;
    shown.krk = g_distrRow.krk;
    return true;
}

int KshRefreshGridKeep(kavune::DsrxList* grid, int32_t document) {
    // The list is recognised by its address; a pointer other than the distributions' entry is
    // taken for the organisations.
    const GridIndex index = grid == &g_grids[kDistributions] ? kDistributions : kOrganisations;
    // Read before the refresh, which replaces the query and with it the current row. If the grid
    // stood on key 57, the new rows are searched for 57; with no row the key is 0 and SeekKey
    // answers false.
    const int32_t key = CurrentKey(index);
    const int32_t keptDocument = g_window.documentRcd;
    // The document is swapped in only for the refresh, and the window's own number is put back
    // right after it.
    g_window.documentRcd = document;
    RefreshGrid(index);
    g_window.documentRcd = keptDocument;
    const bool found = SeekKey(index, key);
    // The refresh has already been done by now; without a window only this redraw message is left
    // out, and the answer is still 1.
    if (rt::g_meroWindow != nullptr)
        rt::g_meroWindow->SendToControl(nullptr, grid->grid, found ? kRedrawRow : kRedrawControl, 0);
    return 1;
}

}  // namespace velta::network
