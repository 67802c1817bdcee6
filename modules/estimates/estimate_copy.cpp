/*
 * Copies an estimate's header and then its rows inside one transaction, giving each copied record
 * a new number. The shared buffers g_tervane and g_kshDet serve only to obtain the numbers; the
 * data itself is copied by the statements. Afterwards g_tervane.rcd no longer holds the source's
 * record but the new number, so the caller has to pass the source in.
 */
#include "estimate_copy.h"

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "estimate_tables.h"
#include "import_run.h"
#include "list_statements.h"
#include "named_query.h"
#include "statement_ids.h"
#include "velta/tables.h"
#include "write_failure.h"

namespace velta::estimates {

namespace {

bool Run(const obligations::Statement& statement, std::initializer_list<MeroFD*> params) {
    return obligations::NamedQuery(statement, params, {}).Run(0, 0);
}

}  // namespace

int32_t CopyEstimateData(int32_t source, const char* name) {
    int64_t sourceId = source;
    char newName[TextBytes(255)];
    // A longer name is cut to the buffer and stays terminated.
    std::snprintf(newName, sizeof newName, "%s", name);
    MeroFD pSrcKshRcd = DataField("pSrcKshRcd", &sourceId, kTypeInt64);
    MeroFD sKshNewPlnNm = DataField("sKshNewPlnNm", newName, kTypeText, 255);
    rt::TableTransaction transaction(&g_tervaneTable);
    if (!obligations::Saved(transaction.IsOpen())) return 0;
    bool ok = true;
    // The source rows are listed before the first write; a failed read is caught by the test of ok
    // before the header is copied.
    const std::vector<int64_t> rows = Ids(sql::kSourceRows, &pSrcKshRcd, "pSrcRcd", &ok);
    g_tervane.rcd = 0;  // numbered only while empty
    NumberRecord(g_tervaneTable);
    int64_t header = g_tervane.rcd;
    MeroFD pNewRcd = DataField("pNewRcd", &header, kTypeInt64);
    if (!ok || !Run(sql::kCopyHeader, {&pNewRcd, &sKshNewPlnNm, &pSrcKshRcd})) return 0;
    // The new header's number is bound under a second name, because in the row statement pNewRcd
    // is the new row.
    MeroFD pNewKshRcd = DataField("pNewKshRcd", &header, kTypeInt64);
    for (const int64_t row : rows) {
        g_kshDet.rcd = 0;
        NumberRecord(g_kshDetTable);
        int64_t newRow = g_kshDet.rcd;
        int64_t sourceRow = row;
        MeroFD pRowRcd = DataField("pNewRcd", &newRow, kTypeInt64);
        MeroFD pSrcRcd = DataField("pSrcRcd", &sourceRow, kTypeInt64);
        if (!Run(sql::kCopyRow, {&pRowRcd, &pNewKshRcd, &pSrcRcd})) return 0;
    }
    return obligations::Saved(transaction.Commit() == 1) ? static_cast<int32_t>(header) : 0;
}

}  // namespace velta::estimates
