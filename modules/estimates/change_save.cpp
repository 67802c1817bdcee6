/*
 * Writes changes from the working rows into the certificate's lines and deletes duplicate lines.
 * SaveChangeLines inserts a line for a marked row that has none, merges the row into it and then
 * runs the certificate's total, all under one transaction; DeleteDuplicateLines runs in its own.
 * MergeChangeLine opens none itself, so a caller that needs several merges to stand or fall
 * together has to hold one.
 */
#include "change_save.h"

#include <vector>

#include "estimate_tables.h"
#include "marked_rows.h"
#include "module_fields.h"
#include "named_query.h"
#include "organisation_network/exports.h"
#include "table_definition.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"
#include "window_statements.h"
#include "write_failure.h"

namespace velta::estimates {

namespace {

using obligations::NamedQuery;

bool Execute(const obligations::Statement& statement, std::initializer_list<MeroFD*> params) {
    return NamedQuery(statement, params, {}).Run(0, 0);
}

}  // namespace

bool MergeChangeLine(const MarkedRow& row, int64_t line, int32_t estimate, uint16_t certificateDate) {
    // The fields are bound to variables by address, so the arguments are copied into locals that
    // last until the statement has run.
    int64_t lineId = line;
    int32_t estimateId = estimate;
    uint16_t date = certificateDate;
    MeroFD lineField = DataField("ChngDet_Rcd", &lineId, kTypeInt64);
    MeroFD estimateField = DataField("prmKshRcd", &estimateId, kTypeInt32);
    MeroFD dateField = DataField("prmChngDt", &date, kTypeDate);
    MarkedRowFields fields;
    fields.row = row;
    NamedQuery merge(sql::kMergeChangeLine, {&lineField, &g_prmKshDocRcd, &estimateField, &dateField, &g_prmKshMyNetCd},
                     {});
    fields.AddTo(merge.Params());
    return merge.Run(0, 0);
}

void FindSiteNetCode() {
    static rt::Proxy<decl::molvex::KshGetNetCdByCdSteAndYear_> netCodeOf;
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Without system info the site counts as 0. The year comes from g_values, which must be set
    // before this call.
    g_values.myNetCd = netCodeOf(info != nullptr ? static_cast<int32_t>(info->site) : 0, g_values.year, 1);
}

int SaveChangeLines(int32_t estimate, uint16_t certificateDate) {
    FindSiteNetCode();
    // The statements report their own failures; the transaction and the record numbers only note theirs.
    rt::TableTransaction transaction(&g_kshChngDetTable);
    if (!obligations::Saved(transaction.IsOpen())) return 0;
    std::vector<MarkedRow> rows;
    if (!ReadMarkedRows(sql::kMarkedChangeRows, rows)) return 0;
    for (const MarkedRow& row : rows) {
        if (row.parRcd == 0 &&
            !obligations::Saved(maltorn::s_InsertRecordPrm_(&g_kshChngDetTable, __FILE_NAME__, __LINE__) != 0))
            return 0;
        // A new line's number is taken from g_chngDet.rcd right after its insert, before the next
        // row's insert replaces it.
        if (!MergeChangeLine(row, row.parRcd != 0 ? row.parRcd : g_chngDet.rcd, estimate, certificateDate)) return 0;
    }
    MeroFD certificateField = DataField("prmKshDocRcd", &g_values.docRcd, kTypeInt32);
    // Runs after the merges so that the total takes in the rows just written.
    if (!Execute(sql::kCertificateTotal, {&certificateField})) return 0;
    return obligations::Saved(transaction.Commit() == 1) ? 1 : 0;
}

int DeleteDuplicateLines(int32_t certificate) {
    int32_t id = certificate;
    MeroFD certificateField = DataField("prmKshDocRcd", &id, kTypeInt32);
    rt::TableTransaction transaction(&g_kshChngDetTable);
    if (!transaction.IsOpen()) return 0;
    // The cells of duplicate lines go before the lines, and a failure of either statement returns
    // before Commit.
    if (!Execute(sql::kDeleteDuplicateLineCells, {&certificateField}) ||
        !Execute(sql::kDeleteDuplicateLines, {&certificateField}))
        return 0;
    return transaction.Commit() == 1 ? 1 : 0;
}

}  // namespace velta::estimates
