/*
 * Keeps the register's list of flows: runs the statement of the chosen group, hands its data set
 * to the KAVUNE grid and finds rows by record number. OpenGrid comes first and CloseGrid last; in
 * between, RefreshGrid runs the statement again and replaces the data set, so a row is found again
 * by its record and not by a bookmark. g_row is both the buffer the rows are read into and the
 * place where a search key is put, so a seek overwrites its record number.
 */
#include "register_grid.h"

#include <optional>

#include "named_query.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/source_file.h"
#include "velta/tables.h"

namespace velta::dobrant {

GridRow g_row;
GridParams g_params;
decl::kavune::DsrxList g_grid;
int32_t g_refreshMode;

namespace {

namespace kavune = decl::kavune;
namespace ob = obligations;

constexpr int32_t kFlowTask = 166;
constexpr uint32_t kRowIndex = 12;
constexpr uint8_t kMarkByte = 64;
constexpr int32_t kOneRow = 4;

// RowRecordField and RowKindField answer the first two entries by position, so these must stay
// first.
MeroFD g_rowFields[] = {
    ob::StoredField("Flow_Rcd", nullptr, &g_row.rcd, ob::kInt32),
    ob::StoredField("Flow_CdDoc", nullptr, &g_row.cdDoc, ob::kInt16),
    ob::StoredField("FLOW_OPR_DAT", nullptr, &g_row.oprDat, ob::kDate),
    ob::StoredField("Flow_Type", nullptr, &g_row.type, ob::kByte),
    ob::StoredField("Flow_CdTpl", nullptr, &g_row.cdTpl, ob::kByte),
    ob::StoredField("Flow_Stt", nullptr, &g_row.stt, ob::kByte),
    ob::StoredField("Flow_DocRcd", nullptr, &g_row.docRcd, ob::kInt32),
    ob::StoredField("Flow_CntRcd", nullptr, &g_row.cntRcd, ob::kInt32),
    ob::StoredField("Flow_Sm", nullptr, &g_row.sm, ob::kSum),
    ob::StoredField("FL_MB", nullptr, &g_row.mark, ob::kByte),
};

// RunStatement binds the period as entries 2 and 3, counted from 0; an entry inserted before them
// would shift what is bound.
MeroFD g_paramFields[] = {
    ob::StoredField("SQL_Rcd", nullptr, &g_params.rcd, ob::kInt64),
    ob::StoredField("SQL_MinDat", nullptr, &g_params.minDate, ob::kDate),
    ob::StoredField("JrnSQL_DateIn", nullptr, &g_params.dateIn, ob::kDate),
    ob::StoredField("JrnSQL_DateOut", nullptr, &g_params.dateOut, ob::kDate),
    ob::StoredField("SQL_MultyFirm", nullptr, &g_params.multiSite, ob::kInt32),
    ob::StoredField("SQL_CdSte", nullptr, &g_params.site, ob::kInt32),
    ob::StoredField("SQL_CdUsr", nullptr, &g_params.user, ob::kInt32),
    ob::StoredField("SQL_CdFirm", nullptr, &g_params.firm, ob::kInt32),
};

uint8_t g_group;
// g_grid.dataSet is borrowed from this query: RunStatement replaces both together, and CloseGrid
// clears the pointer before it drops the query.
std::optional<ob::NamedQuery> g_rows;
std::optional<int32_t> g_remembered;
// Empty until RememberRow saves the index in use; RepositionOnRow uses it up.
std::optional<uint32_t> g_savedIndex;

const ob::Statement& StatementOf(uint8_t group) {
    if (group == kBankDocumentsGroup) return sql::kBankDocuments;
    if (group == kCommitmentsGroup) return sql::kCommitments;
    return sql::kFlows;
}

// The after-build step: the rows are found by their record on index 12.
void RunStatement() {
    g_rows.emplace(StatementOf(g_group), std::initializer_list<MeroFD*>{&g_paramFields[2], &g_paramFields[3]},
                   std::span<MeroFD>(g_rowFields));
    // A failed run leaves null here, which the functions below test before they touch the data
    // set.
    g_grid.dataSet = g_rows->Run() ? g_rows->DataSet() : nullptr;
    if (g_grid.dataSet != nullptr && rt::XHasIndex(g_grid.dataSet, kRowIndex) == 0)
        rt::XDefineIndex(g_grid.dataSet, kRowIndex, "Flow_Rcd");
}

// Stands on the record's row by index 12, else at the top; the index in use stays.
void SeekRow(int32_t record) {
    TableDescr* rows = g_grid.dataSet;
    if (rows == nullptr) return;
    const uint32_t index = rt::XCurIndex(rows);
    rt::XSelectIndex(rows, kRowIndex);
    // The record number goes into the row buffer because the lookup takes its key from there.
    g_row.rcd = record;
    if (rt::XGetKey(rows, VELTA_SOURCE_FILE, __LINE__) == 0) rt::XTop(rows);
    rt::XSelectIndex(rows, index);
}

}  // namespace

MeroFD* RowRecordField() { return &g_rowFields[0]; }
MeroFD* RowKindField() { return &g_rowFields[1]; }

bool OpenGrid(uint8_t group, int32_t* firstState, int32_t* secondState) {
    static rt::Proxy<kavune::s_DSRX_InitEx_> s_DSRX_InitEx_;
    static rt::Proxy<kavune::s_DSRX_SetUniqueKeys_> s_DSRX_SetUniqueKeys_;
    static rt::Proxy<kavune::s_DSRX_SetBaseSynonym_> s_DSRX_SetBaseSynonym_;
    g_group = group;
    g_grid = {};
    g_grid.grid = kFlowsGrid;
    g_grid.task = kFlowTask;
    g_grid.firstState = firstState;
    g_grid.secondState = secondState;
    g_grid.markSet = kMarkedFlows;
    g_grid.markByte = kMarkByte;
    // The grid needs a data set before it can be initialised, so the statement runs here and once
    // more in RefreshGrid. g_group must be set and g_grid cleared before this, as the statement
    // depends on the one and writes into the other.
    RunStatement();
    if (g_grid.dataSet == nullptr || s_DSRX_InitEx_(&g_grid, rt::g_meroModule) == 0) return false;
    s_DSRX_SetUniqueKeys_(&g_grid, "Flow_Rcd");
    s_DSRX_SetBaseSynonym_(&g_grid, "FinFlow");
    RefreshGrid();
    return true;
}

// The grid is ended while its data set still exists, and only then is the query dropped. A second
// call finds null and an empty query and does nothing.
void CloseGrid() {
    static rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
    if (g_grid.dataSet != nullptr) s_DSRX_Term_(&g_grid);
    g_grid.dataSet = nullptr;
    g_rows.reset();
}

void RefreshGrid() {
    static rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    RunStatement();
    if (g_grid.dataSet != nullptr) s_DSRX_Refresh_(&g_grid, 0);
}

// Takes effect at the next RefreshGrid; the rows on show stay as they are.
void SetGridGroup(uint8_t group) { g_group = group; }

bool GridHasRow() { return g_grid.dataSet != nullptr && rt::XHasRecord(g_grid.dataSet) != 0; }

// Only sets the values; the list follows at the next run of the statement.
void SetPeriod(uint16_t first, uint16_t last) {
    g_params.rcd = 0;
    g_params.dateIn = first;
    g_params.dateOut = last;
}

void RefreshKeepingRow(int32_t record) {
    g_params.rcd = 0;
    g_refreshMode = 0;
    // Record 0 stands for the current row. It has to be read before the refresh, which replaces
    // the data set behind g_row.
    if (record == 0 && GridHasRow()) record = g_row.rcd;
    if (record != 0) {
        g_params.rcd = record;
        g_refreshMode = kOneRow;
    }
    RefreshGrid();
    // Mode and record are set for this one refresh only and go back to 0, so that later refreshes
    // do not inherit them.
    g_refreshMode = 0;
    g_params.rcd = 0;
    if (record != 0) SeekRow(record);
}

void RewriteRow() {
    constexpr int32_t kRewrite = 4116;
    if (!GridHasRow()) return;
    // Copied first, since the refresh may read other rows into g_row before the seek needs the
    // number.
    const int32_t record = g_row.rcd;
    g_refreshMode = kRewrite;
    g_params.rcd = record;
    RefreshGrid();
    g_params.rcd = 0;
    g_refreshMode = 0;
    SeekRow(record);
}

bool RememberRow() {
    g_remembered.reset();
    // The index is saved even when the grid has no row; in that case an earlier remembered record
    // is forgotten and the answer is false.
    g_savedIndex = g_grid.dataSet != nullptr ? rt::XCurIndex(g_grid.dataSet) : 0;
    if (!GridHasRow()) return false;
    g_remembered = g_row.rcd;
    return true;
}

// A record other than 0 takes precedence over the remembered one. Both remembered values are used
// up by a successful pass, so a second call with 0 does nothing.
void RepositionOnRow(int32_t record) {
    g_params.rcd = 0;
    if (record != 0) g_remembered = record;
    if (!g_remembered || g_grid.dataSet == nullptr) return;
    if (!g_savedIndex) g_savedIndex = rt::XCurIndex(g_grid.dataSet);
    SeekRow(*g_remembered);
    g_remembered.reset();
    // After a refresh the data set is a new one, so the index saved from the old one is selected
    // again here.
    rt::XSelectIndex(g_grid.dataSet, *g_savedIndex);
    g_savedIndex.reset();
}

// Unlike SeekRow, this leaves the record index selected and does not fall back to the top, so a
// caller can tell that the row is absent. Bracket it with RememberRow and RepositionOnRow to get
// the former index and row back.
bool PositionOnRow(int32_t record) {
    if (g_grid.dataSet == nullptr) return false;
    rt::XSelectIndex(g_grid.dataSet, kRowIndex);
    g_row.rcd = record;
    return rt::XGetKey(g_grid.dataSet, VELTA_SOURCE_FILE, __LINE__) != 0;
}

}  // namespace velta::dobrant
