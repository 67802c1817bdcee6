/*
 * Owns the data set behind the row grid and computes the figures shown beside it. A refresh runs
 * the query with the header, filter and window values as parameters; each step to a row then fills
 * the shared working-row buffer and the first five grid values. The other functions read that
 * shared state, so any walk over the rows changes what counts as the current row, and each walk
 * has to leave the data set on a definite one.
 */
#include "distribution_rows_grid.h"

#include <cstring>
#include <memory>

#include "distribution_limits.h"
#include "distribution_row_filter.h"
#include "estimate_tables.h"
#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/controls.h"
#include "velta/dates.h"
#include "velta/tables.h"
#include "window_values.h"

namespace velta::network {

DistrGridValues g_distrGrid;

namespace {

using estimates::g_kshTmpD;
using obligations::kInt32;
using obligations::kSum;
using obligations::StoredField;

// Has to match the number of descriptors listed below.
constexpr size_t kGridFields = 17;

// Built at compile time, so the descriptors are ready before any code runs. Order matters: the
// first five, annual to shortKekv, are filled by the query, the others by code or by the form. A
// new query column belongs in that first group, with kRowValues raised to match.
constinit std::array<MeroFD, kGridFields> g_fields = [] {
    DistrGridValues& v = g_distrGrid;
    return std::array<MeroFD, kGridFields>{StoredField("sKshDstrKsh", nullptr, &v.annual, kSum),
                                           StoredField("sKshDstrMSum", nullptr, &v.monthly, kSum),
                                           StoredField("sKshDstrDo", nullptr, &v.before, kSum),
                                           StoredField("sKshDstrRRest", nullptr, &v.registerRest, kSum),
                                           StoredField("sKshSKEKVRcd", nullptr, &v.shortKekv, kInt32),
                                           StoredField("sKshDstrRest", nullptr, &v.rest, kSum),
                                           StoredField("sKshDstrSKEKV", nullptr, &v.monthRest, kSum),
                                           StoredField("sKshDstrPrcnt", nullptr, &v.percent, obligations::kInt64),
                                           StoredField("sKshDstrMthdCd", nullptr, &v.method, kInt32),
                                           StoredField("sKshDstrEntrySt", nullptr, &v.entryState, kInt32),
                                           StoredField("sKshDstrKshSum", nullptr, &v.totals[0], kSum),
                                           StoredField("sKshDstrDoSum", nullptr, &v.totals[1], kSum),
                                           StoredField("sKshDstrRRestSum", nullptr, &v.totals[2], kSum),
                                           StoredField("KshTmpDSum", nullptr, &v.totals[3], kSum),
                                           StoredField("sKshDstrRestSum", nullptr, &v.totals[4], kSum),
                                           StoredField("gsQueryID", nullptr, &v.queryId, kInt32),
                                           StoredField("gsIsUser", nullptr, &v.ownQuery, kInt32)};
}();
constexpr size_t kRowValues = 5;  // the first fields come with each row

// Null before the first refresh, after closing and after a failed run.
std::unique_ptr<obligations::NamedQuery> g_rows;

// Built anew for each refresh, so the month follows the header's present date: a date in March
// gives 3.
struct GridParams {
    int32_t month = XMonth(g_distr.dt);
    MeroFD station = DataField("prmKshStation", &g_window.station, kTypeInt32);
    MeroFD document = DataField("prmKshDocRcd", &g_distr.rcd, kTypeInt32);
    MeroFD estimate = DataField("prmKshRcd", &g_distr.kshRcd, kTypeInt32);
    MeroFD netCode = DataField("prmKshMyNetCd", &g_window.myNetCode, kTypeInt32);
    MeroFD date = DataField("Distr_Dt", &g_distr.dt, kTypeDate);
    MeroFD monthField = DataField("pMonth", &month, kTypeInt32);
    MeroFD kekv = DataField("prmKshKEKV", &g_distrFilter.kekv, kTypeInt32);
    MeroFD kpkv = DataField("prmKshKPKV", &g_distrFilter.kpkv, kTypeInt32);
    MeroFD org = DataField("prmKshOrg", &g_distrFilter.org, kTypeInt32);
    MeroFD kdb = DataField("prmKshKDB", &g_distrFilter.kdb, kTypeInt32);
};

// Positions the data set on the row of the record; false when it is not there.
bool StandOn(TableDescr* rows, int32_t record) {
    // XTop stands before the first row, so the first XNext reads row one. After a failed search
    // the buffer no longer holds the row it started from.
    rt::XTop(rows);
    while (rt::XNext(rows) != 0)
        if (g_kshTmpD.rcd == record) return true;
    return false;
}

}  // namespace

std::vector<FdHead*> DistrGridFields() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_fields) entries.push_back(&field);
    return entries;
}

// Names are compared exactly; an unknown one gives null.
MeroFD* DistrGridField(const char* name) {
    for (MeroFD& field : g_fields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

bool RefreshDistrGrid(MeroBFrame* frame, int32_t standOn) {
    GridParams p;
    auto query = std::make_unique<obligations::NamedQuery>(
        sql::kDistrGridRows,
        std::initializer_list<MeroFD*>{&p.station, &p.document, &p.estimate, &p.netCode, &p.date, &p.monthField,
                                       &p.kekv, &p.kpkv, &p.org, &p.kdb},
        std::initializer_list<MeroFD*>{});
    // The working table's field list ends with a null pointer. Its columns come first, then the
    // five row values.
    for (MeroFD* const* field = estimates::g_kshTmpDTable.fields; *field != nullptr; ++field)
        query->Results().Add(*field);
    for (size_t i = 0; i < kRowValues; ++i) query->Results().Add(&g_fields[i]);
    // The grid lets go of the old data set before it is destroyed. If the new query then fails,
    // the grid stays unbound and there is no data set.
    rt::XBindGrid(frame, kDistrRowsGrid, nullptr);
    g_rows.reset();
    if (!query->Run()) return false;
    g_rows = std::move(query);
    rt::XBindGrid(frame, kDistrRowsGrid, g_rows->DataSet());
    // A record that has left the filter, or was deleted, sends the grid to the first row.
    if (!StandOn(g_rows->DataSet(), standOn)) {
        rt::XTop(g_rows->DataSet());
        rt::XNext(g_rows->DataSet());
    }
    // The rest is not a query column, so it must be computed whenever the current row changes.
    KshDistrDetCalcRest();
    return true;
}

void CloseDistrGrid() { g_rows.reset(); }

TableDescr* DistrGridRows() { return g_rows ? g_rows->DataSet() : nullptr; }

// Returns a copy, which stays valid when a refresh or a walk overwrites the buffer.
DistrWorkingRow CurrentDistrRow() {
    DistrWorkingRow row{};
    row.rcd = g_kshTmpD.rcd;
    row.parRcd = g_kshTmpD.parRcd;
    row.kekv = g_kshTmpD.kekvRcd;
    row.kpkv = g_kshTmpD.kpkvRcd;
    row.org = g_kshTmpD.orgRcd;
    row.kdb = g_kshTmpD.kdbRcd;
    row.sum = g_kshTmpD.sums.year;
    std::memcpy(row.cmt, g_kshTmpD.cmt, sizeof row.cmt);
    row.autoMark = g_kshTmpD.autoMark;
    return row;
}

// With an annual estimate of 1000, 300 distributed before and 200 in this row, the rest is 500. It
// goes negative when the row exceeds what is left.
void KshDistrDetCalcRest() { g_distrGrid.rest = g_distrGrid.annual - g_distrGrid.before - g_kshTmpD.sums.year; }

std::vector<DistrMethodRow> DistrGridMethodRows() {
    std::vector<DistrMethodRow> rows;
    TableDescr* data = DistrGridRows();
    if (data == nullptr) return rows;
    rt::XTop(data);
    while (rt::XNext(data) != 0)
        rows.push_back({CurrentDistrRow(), g_distrGrid.annual, g_distrGrid.before, g_distrGrid.monthly});
    rt::XTop(data);
    rt::XNext(data);
    return rows;
}

// Notes the current record, walks all the rows and returns to it, so the user's place in the grid
// is kept.
void KshDistrDetFooter() {
    std::vector<DistrFooterRow> rows;
    if (TableDescr* data = DistrGridRows(); data != nullptr) {
        const int32_t current = g_kshTmpD.rcd;
        rt::XTop(data);
        while (rt::XNext(data) != 0) {
            // Without this each row would carry the rest of the row computed last.
            KshDistrDetCalcRest();
            const DistrGridValues& v = g_distrGrid;
            // The flag tells KshDistrDetTotals which rows have a parent KEKV. The five figures
            // follow the order of the totals: annual, before, register rest, sum, rest.
            rows.push_back({KshKEKVParentOf(g_kshTmpD.kekvRcd) != 0,
                            {v.annual, v.before, v.registerRest, g_kshTmpD.sums.year, v.rest}});
        }
        StandOn(data, current);
        KshDistrDetCalcRest();
    }
    // Also runs without a data set, on an empty list, so old totals do not linger.
    g_distrGrid.totals = KshDistrDetTotals(rows);
}

}  // namespace velta::network
