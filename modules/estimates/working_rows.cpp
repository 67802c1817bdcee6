/*
 * Fills, empties and totals the workstation's working rows of a document. The fill goes through a
 * stored procedure and the clearing through a named statement; both take the station and the
 * document from module-wide fields, so each call sets these values before it runs.
 */
#include "working_rows.h"

#include <string>

#include "estimate_tables.h"
#include "module_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/dates.h"
#include "velta/procs/maltorn.h"
#include "velta/query.h"
#include "velta/values.h"

namespace velta::estimates {

namespace {

constexpr const char* kFillCall =
    "{call spKshTmpDFill( :prmKshStation, :pRcdDoc, :pTypDoc, :prmDtBeg, :prmDtEnd, :Tervane_KDB )}";

// The last fill's values, which the module keeps.
struct FillValues {
    // The parameter fields below hold the addresses of these members, so assigning a member
    // changes what the next call passes.
    uint8_t type;
    int32_t document;
    uint16_t begin;
    uint16_t end;
};
FillValues g_fill;
MeroFD g_pTypDoc = DataField("pTypDoc", &g_fill.type, obligations::kByte);
MeroFD g_pRcdDoc = DataField("pRcdDoc", &g_fill.document, kTypeInt32);
MeroFD g_prmDtBeg = DataField("prmDtBeg", &g_fill.begin, kTypeDate);
MeroFD g_prmDtEnd = DataField("prmDtEnd", &g_fill.end, kTypeDate);

rt::TSimpleQuery g_fillQuery;

// Station 0 stands for missing system information.
int32_t Station() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr ? static_cast<int32_t>(info->station) : 0;
}

// A distribution's rows show KDB as its estimate does.
void TakeDistributionKdb(int32_t distribution) {
    int32_t record = distribution;
    int8_t kdb = 0;
    MeroFD param = DataField("DocRcdLocal", &record, kTypeInt32);
    MeroFD result = DataField("TervaneKDB", &kdb, obligations::kByte);
    obligations::NamedQuery query(sql::kDistributionKdb, {&param}, {&result});
    // Without a row g_tervane.kdb keeps its value. BuildTmpD passes that record's Tervane_KDB to
    // the procedure, so this must run before the fill.
    if (query.Run() && query.Next()) g_tervane.kdb = kdb;
}

}  // namespace

void BuildTmpD(int32_t document, uint8_t type, int16_t year) {
    g_fillQuery.Close();
    if (type == 3) TakeDistributionKdb(document);
    const int fillYear = year != 0 ? year : g_values.year;
    // Whole calendar year, day first: for 2024 the range runs from 1 January to 31 December 2024.
    g_fill.begin = rt::XDateMake(1, 1, fillYear);
    g_fill.end = rt::XDateMake(31, 12, fillYear);
    g_fillQuery.Params()
        .Add(&g_prmDtBeg)
        .Add(&g_prmDtEnd)
        .Add(&g_prmKshStation)
        .Add(&g_pRcdDoc)
        .Add(&g_pTypDoc)
        .Add(obligations::FieldOf(g_tervaneTable, "Tervane_KDB"));
    if (g_fillQuery.PrepareCall("spKshTmpDFill", kFillCall, 1) == 1) {
        // Set after the preparation but before Execute: the parameters were bound by address.
        g_values.station = Station();
        g_fill.document = document;
        g_fill.type = type;
        g_fillQuery.Execute();
    }
    g_fillQuery.Close();
}

void ClearTmpD(int32_t document) {
    g_values.station = Station();
    // Shares the fill's document field, so it replaces the document of the last fill.
    g_fill.document = document;
    obligations::NamedQuery(sql::kClearWorkingRows, {&g_prmKshStation, &g_pRcdDoc}, {})
        .Run(rt::StatementUse::kChangesRows);
}

void KshTmpDSumMonths() {
    rt::XStkClear();
    // The zero gives the first addition its second operand and sets the decimals. Twelve months of
    // 100 then leave 1200 for KshTmpD_SumI.
    rt::XPushLong(0, obligations::kSumDecimals);
    for (int month = 1; month <= kMonths; ++month) {
        rt::XPushFld(obligations::FieldOf(g_kshTmpDTable, ("KshTmpD_Sum" + std::to_string(month)).c_str()));
        rt::XStkAdd();
    }
    rt::XPopFld(obligations::FieldOf(g_kshTmpDTable, "KshTmpD_SumI"));
}

}  // namespace velta::estimates
