/*
 * Takes the sums of other levels over into the site's own lines of the current document, all in
 * one transaction. Each row read updates the own line with the same key or, without one, inserts a
 * new line. The document and net code come from shared global fields, which must be set before the
 * call. The result is 1 after the commit, also when there were no rows, and 0 on any failure.
 */
#include "level_sums.h"

#include <vector>

#include "estimate_tables.h"
#include "marked_rows.h"
#include "module_fields.h"
#include "named_query.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"
#include "window_statements.h"
#include "write_failure.h"

namespace velta::estimates {

namespace {

// The site's own line of the row's key; 0 when it has none.
int64_t OwnLine(MarkedRowFields& fields) {
    int64_t line = 0;
    MeroFD lineField = DataField("pRcd", &line, kTypeInt64);
    obligations::NamedQuery query(sql::kOwnEstimateLine, {&g_prmKshDocRcd, &g_prmKshMyNetCd}, {&lineField});
    fields.AddTo(query.Params());
    return query.Run() && query.Next() ? line : 0;
}

bool TakeOver(const MarkedRow& row) {
    MarkedRowFields fields;
    fields.row = row;
    // Replaces the source row's value, so the update is given the site's own line.
    fields.row.parRcd = OwnLine(fields);
    if (fields.row.parRcd != 0) return WriteRow(sql::kUpdateEstimateLine, fields, {});
    int64_t line = maltorn::s_InsertRecordPrm_(&g_kshDetTable, __FILE_NAME__, __LINE__);
    if (!obligations::Saved(line > 0)) return false;
    MeroFD lineField = DataField("KshDet_Rcd", &line, kTypeInt64);
    return WriteRow(sql::kInsertEstimateLine, fields, {&lineField, &g_prmKshDocRcd, &g_prmKshMyNetCd});
}

}  // namespace

int TakeOverLevelSums() {
    rt::TableTransaction transaction(&g_kshDetTable);
    if (!obligations::Saved(transaction.IsOpen())) return 0;
    std::vector<MarkedRow> rows;
    {
        // All rows are read and the query's scope ends before TakeOver runs its own statements.
        MarkedRowFields fields;
        obligations::NamedQuery query(sql::kOtherLevelSums, {&g_prmKshDocRcd, &g_prmKshMyNetCd}, fields.All());
        if (!query.Run()) return 0;
        while (query.Next()) rows.push_back(fields.row);
    }
    for (const MarkedRow& row : rows)
        if (!TakeOver(row)) return 0;
    return obligations::Saved(transaction.Commit() == 1) ? 1 : 0;
}

}  // namespace velta::estimates
