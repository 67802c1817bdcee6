/*
 * Makes, runs and destroys the journal's queries. SetJrnParams has to come first, because the
 * statement text depends on CurrentVariant; then a query is made, and the two aggregates are
 * opened, which runs and indexes them. The result fields point into g_journalRow, g_balanceRow and
 * g_dayRow, so moving through a data set changes those globals.
 */
#include "journal_queries.h"

#include <string>

#include "journal_fields.h"
#include "journal_params.h"
#include "journal_sql.h"
#include "table_definition.h"
#include "velta/procs/maltorn.h"
#include "velta/tables.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
using ob::StoredField;

// The walks in journal_rows.cpp rely on this index being the selected one.
constexpr uint32_t kByKey = 2;

MeroFD g_balanceFields[] = {
    StoredField("AccPlt_RcdCnt", nullptr, &g_balanceRow.counterparty, ob::kInt32),
    StoredField("AccPlt_Val", nullptr, &g_balanceRow.currency, ob::kByte),
    StoredField("AccPlt_TpVal", nullptr, &g_balanceRow.kind, ob::kByte),
    StoredField("AccPlt_SmBalIn", nullptr, &g_balanceRow.opening, ob::kSum),
};
// Some names repeat those of g_balanceFields, but they are bound to g_dayRow, so reading a day
// does not disturb the current balance row.
MeroFD g_dayFields[] = {
    StoredField("AccPlt_RcdCnt", nullptr, &g_dayRow.counterparty, ob::kInt32),
    StoredField("AccPlt_Val", nullptr, &g_dayRow.currency, ob::kByte),
    StoredField("AccPlt_TpVal", nullptr, &g_dayRow.kind, ob::kByte),
    StoredField("AccPlt_Day", nullptr, &g_dayRow.day, ob::kDate),
    StoredField("AccPlt_SmI", nullptr, &g_dayRow.incoming, ob::kSum),
    StoredField("AccPlt_SmO", nullptr, &g_dayRow.outgoing, ob::kSum),
    StoredField("AccPlt_SmDSel", nullptr, &g_dayRow.shipped, ob::kSum),
    StoredField("AccPlt_SmDInc", nullptr, &g_dayRow.paid, ob::kSum),
};

// The JrnCnt fields the journal statement gives, by name.
constexpr const char* kJournalColumns[] = {"JrnAcn_CntRcd", "JrnAcn_CntNm",   "JrnAcn_CntCdS",  "JrnAcn_CntCd",
                                           "JrnAcn_CntGrp", "JrnAcn_CntReg",  "JrnAcn_CntVOpl", "JrnAcn_AgnRcd",
                                           "JrnAcn_CntAdr", "tmJrn_CntTel",   "tmJrn_CntSch",   "tmJrn_CntBNm",
                                           "tmJrn_CntBBik", "tmJrn_CntBCSch", "JrnAcn_DatOtg",  "JrnAcn_DatPay"};

// Null when no column has the name. The names of kJournalColumns are all present in the row, so
// the statement's result list gets no null.
MeroFD* JournalField(const char* name) {
    for (MeroFD& field : g_journalRowFields)
        if (std::string_view(field.name) == name) return &field;
    return nullptr;
}

template <size_t N>
void AddAll(rt::FdList& list, MeroFD (&fields)[N]) {
    for (MeroFD& field : fields) list.Add(&field);
}

// Binds the parameters and result fields before it prepares the statement. On failure the query is
// destroyed here and the caller gets null.
JournalQuery Prepared(const char* name, const std::string& text, void (*results)(rt::TSimpleQuery&)) {
    auto query = std::make_unique<rt::TSimpleQuery>();
    for (size_t i = 0; i < kStatementParamCount; ++i) query->Params().Add(&g_journalParamFields[i]);
    results(*query);
    if (query->Prepare(name, text.c_str(), 1) == 0) return nullptr;
    // Site, user and firm are not statement parameters. They are refreshed after a successful
    // prepare and keep their old values when there is no system information.
    if (const SystemInfo* info = maltorn::s_GetDornInfo_(); info != nullptr) {
        g_journalParams.site = static_cast<int32_t>(info->site);
        g_journalParams.user = static_cast<int32_t>(info->user);
        g_journalParams.firm = static_cast<int32_t>(info->firm);
    }
    return query;
}

int OpenIndexed(rt::TSimpleQuery& query, const char* key) {
    if (query.Execute(1, 1) == 0) return 0;
    TableDescr* rows = query.DataSet();
    // Defined just when absent, so a data set that already has the index can be opened again.
    if (rt::XHasIndex(rows, kByKey) == 0) rt::XDefineIndex(rows, kByKey, key);
    return rt::XSelectIndex(rows, kByKey) != 0 ? 1 : 0;
}

}  // namespace

BalanceRow g_balanceRow;
DayRow g_dayRow;

JournalQuery MakeJrnCntSQL() {
    // Prepared takes a plain function pointer, so this lambda must not capture anything.
    return Prepared(kJrnCntName, JrnCntText(CurrentVariant()), [](rt::TSimpleQuery& query) {
        for (const char* name : kJournalColumns) query.Fields().Add(JournalField(name));
    });
}

JournalQuery MakeJrnAcnDtSQL() {
    return Prepared(kJrnAcnDtName, JrnAcnDtText(CurrentVariant()),
                    [](rt::TSimpleQuery& query) { AddAll(query.Fields(), g_balanceFields); });
}

JournalQuery MakeJrnAcnCDSQL() {
    return Prepared(kJrnAcnCDName, JrnAcnCDText(CurrentVariant()),
                    [](rt::TSimpleQuery& query) { AddAll(query.Fields(), g_dayFields); });
}

// The counterparty has to be the first key field, since the walk restricts the data set by it.
int OpenJrnAcnDt(rt::TSimpleQuery& query) { return OpenIndexed(query, "AccPlt_RcdCnt,AccPlt_Val,AccPlt_TpVal"); }

// The day comes second so that a counterparty's rows arrive in day order; WalkDays stops at the
// first day past its limit.
int OpenJrnAcnCD(rt::TSimpleQuery& query) { return OpenIndexed(query, "AccPlt_RcdCnt,AccPlt_Day"); }

// Leaves the pointer null, so a second call does nothing.
void DeleteJrnQuery(JournalQuery& query) {
    if (query == nullptr) return;
    query->Close();
    query.reset();
}

}  // namespace velta::brasko
