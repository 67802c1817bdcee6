/*
 * Keeps one query whose rows pass through the shared buffer g_obligationRow: the descriptors in
 * g_rowFields point at its members, so reading, positioning and updating a row all go through it.
 * CreateUobFinList must succeed first; until then UobFinList answers null and loading or
 * positioning does nothing. ReloadUobFinList then fetches the current commitment's rows, works out
 * their rests and adds up g_obligationTotals.
 */
#include "obligation_list.h"

#include "document_form.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/controls.h"
#include "velta/procs/maltorn_sql.h"
#include "velta/query.h"
#include "velta/tables.h"

namespace velta::savrel {

ObligationRow g_obligationRow;
ObligationSums g_obligationTotals;

namespace {

namespace ob = obligations;

constexpr int kServerMsSql = 1;
constexpr int kServerOracle = 2;
constexpr int kFirstOracleWithCte = 11;
// The platform reports no server version: a server of unknown version is taken as a current one.
constexpr int kUnknownVersion = kFirstOracleWithCte;
// The number of the index on RubFin_Rcd that CreateUobFinList defines and PositionUobFinList
// searches.
constexpr uint32_t kByRecord = 2;

// Short names for the globals, not copies: a change to r or rs changes the row buffer itself.
ObligationRow& r = g_obligationRow;
ObligationSums& t = g_obligationTotals;
ObligationSums& rs = g_obligationRow.sums;

// The parameter shares r.recRcd with the column of the same name. Reading a row overwrites it, so
// it must be set anew right before each Execute.
MeroFD g_recordParam = ob::StoredField("RubFin_RecRcd", nullptr, &r.recRcd, ob::kInt32);
MeroFD g_rowFields[] = {
    ob::StoredField("RubFin_Rcd", nullptr, &r.rcd, ob::kInt32),
    ob::StoredField("RubFin_RecRcd", nullptr, &r.recRcd, ob::kInt32),
    ob::StoredField("RubFin_Dt", nullptr, &r.dt, ob::kDate),
    ob::StoredField("RubFin_PtnRcd", nullptr, &r.ptnRcd, ob::kInt32),
    ob::StoredField("RubFin_BnkRcd", nullptr, &r.bnkRcd, ob::kInt16),
    ob::StoredField("RubFin_Stt", nullptr, &r.stt, ob::kInt8),
    ob::StoredField("RubFin_ShtRcd", nullptr, &r.shtRcd, ob::kInt32),
    ob::StoredField("RubFin_NmrR", nullptr, &r.nmrR, ob::kInt32),
    ob::StoredField("RubFin_Err", nullptr, &r.err, ob::kInt8),
    ob::StoredField("RubFin_RegDat", nullptr, &r.regDat, ob::kDate),
    ob::StoredField("RubFin_RgDocDt", nullptr, &r.rgDocDt, ob::kDate),
    ob::TextField("RubFin_RegNum", nullptr, r.regNum),
    ob::StoredField("sFin_KEKVSmI", "Сумма по КЕКВ", &rs.kekvSum, ob::kSum),
    ob::StoredField("sFin_KEKVPaidI", "Оплачено по КЕКВ", &rs.kekvPaid, ob::kSum),
    ob::StoredField("sFin_KEKVRestI", "Остаток по КЕКВ", &rs.kekvRest, ob::kSum),
    ob::StoredField("sFin_AnlSmI", "Сумма по аналитике", &rs.cardSum, ob::kSum),
    ob::StoredField("sFin_AnlPaidI", "Оплачено по аналитике", &rs.cardPaid, ob::kSum),
    ob::StoredField("sFin_AnlRestI", "Остаток по аналитике", &rs.cardRest, ob::kSum),
    ob::TextField("sRub_FinShtNm", "Р/С", r.accountName),
    ob::StoredField("RubFin_CdDoc", nullptr, &r.cdDoc, ob::kInt16),
    ob::StoredField("RubFin_RcdTo", nullptr, &r.rcdTo, ob::kInt32),
    ob::StoredField("RUBFIN_MB", nullptr, &r.posted, ob::kByte),
    ob::StoredField("sRubNstRd", nullptr, &r.nstRd, ob::kByte),
    ob::TextField("RubFin_PtnEg", nullptr, r.ptnEg),
    ob::TextField("RubFin_PtnCd", nullptr, r.ptnCd),
    ob::TextField("RubFin_PtnNm", nullptr, r.ptnNm),
    ob::TextField("RubFin_PtnAcc", nullptr, r.ptnAcc),
};

// The list lives as long as the module; its rows are refilled for every document.
rt::TSimpleQuery g_list;
// True only after the statement was prepared and run and its index exists; UobFinList relies on it
// before handing out the data set.
bool g_created = false;

// Works on the row in the buffer, so it must run after the row is read and before it is written
// back. A sum of 1000 with 300 paid leaves a rest of 700.
void AddRowToTotals() {
    rs.kekvRest = rs.kekvSum - rs.kekvPaid;
    rs.cardRest = rs.cardSum - rs.cardPaid;
    t.kekvSum += rs.kekvSum;
    t.kekvPaid += rs.kekvPaid;
    t.kekvRest += rs.kekvRest;
    t.cardSum += rs.cardSum;
    t.cardPaid += rs.cardPaid;
    t.cardRest += rs.cardRest;
}

}  // namespace

// Oracle 10 gets the plain text, as does Microsoft SQL Server at any version; Oracle 11 and any
// other server type get the one with the common table expression.
const ob::Statement& ObligationListStatement(int serverType, int majorVersion) {
    if (serverType == kServerMsSql) return sql::kObligationList;
    if (serverType == kServerOracle && majorVersion < kFirstOracleWithCte) return sql::kObligationList;
    return sql::kObligationListWith;
}

void CloseUobFinList() {
    g_list.Close();
    // From here UobFinList answers null, which keeps callers off the data set of a closed query.
    g_created = false;
}

bool CreateUobFinList() {
    CloseUobFinList();
    // The query object is reused, so without clearing, a second creation would add the same
    // descriptors again.
    g_list.Params().Clear();
    g_list.Fields().Clear();
    g_list.Params().Add(&g_recordParam);
    for (MeroFD& field : g_rowFields) g_list.Fields().Add(&field);
    const ob::Statement& statement = ObligationListStatement(maltorn::s_CurrentServerType_(), kUnknownVersion);
    // Running for commitment 0 yields the data set with its columns but no rows.
    r.recRcd = 0;
    if (g_list.Prepare(statement.name, statement.text, 1) == 0 || g_list.Execute() == 0) return false;
    TableDescr* rows = g_list.DataSet();
    if (rt::XHasIndex(rows, kByRecord) == 0) rt::XDefineIndex(rows, kByRecord, "RubFin_Rcd");
    g_created = true;
    return true;
}

void BindUobFinListGrid() {
    if (TableDescr* rows = UobFinList()) rt::XBindGrid(CommitmentForm(), kObligationsGrid, rows);
}

bool HasUobFinList() { return g_created; }

MeroFD* UobFinListField(const char* name) { return ob::FieldNamed(g_rowFields, name); }

TableDescr* UobFinList() { return g_created ? g_list.DataSet() : nullptr; }

int64_t UobFinListCount() { return g_created ? rt::YRecCount(g_list.DataSet()) : 0; }

void ReloadUobFinList() {
    TableDescr* rows = UobFinList();
    if (rows == nullptr) return;
    // The current row's number is saved before the rows are deleted and read again, since both go
    // through the buffer it lives in; 0 stands for no current row.
    const int32_t current = rt::XHasRecord(rows) != 0 ? r.rcd : 0;
    rt::XDeleteAll(rows);
    r.recRcd = ob::g_rubRec.rcd;
    g_list.Execute();
    // Totals start from zero, otherwise each reload would add to the previous ones.
    t = {};
    rt::XTop(rows);
    while (rt::XNext(rows) != 0) {
        AddRowToTotals();
        // Stores the computed rests in the row; without it they would be lost when the next row is
        // read.
        rt::XUpdate(rows);
    }
    // When the row is no longer in the list the search fails, and its answer is not used.
    if (current != 0) PositionUobFinList(current);
}

bool PositionUobFinList(int32_t obligation) {
    TableDescr* rows = UobFinList();
    if (rows == nullptr) return false;
    rt::XSelectIndex(rows, kByRecord);
    // The search takes its key from the row buffer, so the number goes there first.
    r.rcd = obligation;
    return rt::XFastGetKey(rows, __FILE_NAME__, __LINE__) != 0;
}

}  // namespace velta::savrel
