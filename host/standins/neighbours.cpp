#include "standins/neighbours.h"

#include <cmath>

#include "core/linker.h"
#include "neighbour_procedures.h"
#include "platform/platform.h"
#include "tables/base_service.h"
#include "values/dates.h"

namespace velta::standins {
namespace {

int64_t g_planSum;
MeroFD g_planField = [] {
    MeroFD field;
    field.name = "fSum";
    field.storage = &g_planSum;
    field.type = kTypeSum;
    field.decimals = 6;
    return field;
}();
int64_t g_restSum;
MeroFD g_restField = [] {
    MeroFD field = g_planField;
    field.name = "RubFKEK_SmRest";
    field.storage = &g_restSum;
    return field;
}();

// A REAL column's amount with 6 decimals.
int64_t Micro(const storage::SqlValue& value) {
    const double* real = std::get_if<double>(&value);
    return real != nullptr ? static_cast<int64_t>(std::llround(*real * 1e6)) : 0;
}

storage::Connection& Database() { return host::Host::Current()->platform().baseService().Catalogue().WorkConnection(); }

// Variant 0: the months of the date's year up to its month; found when any row of the year, fund
// and KPKV exists. An estimate that has no row for the code but rows for other codes of the code's
// shortened-KEKV group (payek) is kept by group: its plan is the group's, and by-group becomes 1.
MeroFD* KshSumYearOnParams(uint16_t* date, const char* kpkv, const char* kekv, int32_t* receiver, uint8_t* fund,
                           uint8_t*, uint8_t* found, uint8_t* byGroup, const char*) {
    const values::CalendarDay day = values::SplitDate(*date);
    storage::Statement rows = Database().Prepare(
        "WITH grp AS (SELECT payek_cd FROM payek WHERE PayEK_RcdSCRK <> 0 AND PayEK_RcdSCRK = "
        "(SELECT min(PayEK_RcdSCRK) FROM payek WHERE payek_cd = ?1)) "
        "SELECT count(*), count(CASE WHEN Ksh_Kekv = ?1 THEN 1 END), "
        "total(CASE WHEN Ksh_Kekv = ?1 AND Ksh_Receiver = ?2 AND Ksh_Month <= ?3 THEN Ksh_Sm END), "
        "total(CASE WHEN Ksh_Kekv IN (SELECT payek_cd FROM grp) AND Ksh_Receiver = ?2 AND Ksh_Month <= ?3 "
        "THEN Ksh_Sm END), count(CASE WHEN Ksh_Kekv IN (SELECT payek_cd FROM grp) THEN 1 END) "
        "FROM EstimateRows WHERE Ksh_Year = ?4 AND Ksh_Fund = ?5 AND Ksh_Kpkv = ?6");
    rows.Bind(1, std::string(kekv)).Bind(2, int64_t{*receiver}).Bind(3, int64_t{day.month});
    rows.Bind(4, int64_t{day.year}).Bind(5, int64_t{*fund}).Bind(6, std::string(kpkv));
    rows.Step();
    *found = rows.ColumnInt(0) != 0 ? 1 : 0;
    *byGroup = rows.ColumnInt(1) == 0 && rows.ColumnInt(4) != 0 ? 1 : 0;
    g_planSum = Micro(rows.Column(*byGroup != 0 ? 3 : 2));
    return &g_planField;
}

// The commitment's line as RubKEKV holds it; its rest is its whole sum (no payments here).
int RubKEKVGetInfo(int32_t line, decl::keltrin::KekvLineInfo* info) {
    storage::Statement row = Database().Prepare(
        "SELECT RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_RcdOU, RubKEK_KEKSm FROM RubKEKV WHERE RubKEK_Rcd = ?");
    row.Bind(1, int64_t{line});
    if (!row.Step()) return 0;
    info->kekv = static_cast<int32_t>(row.ColumnInt(0));
    info->lineNumber = static_cast<int16_t>(row.ColumnInt(1));
    info->organisation = static_cast<int16_t>(row.ColumnInt(2));
    g_restSum = Micro(row.Column(3));
    info->rest = &g_restField;
    return 1;
}

}  // namespace

void RegisterNeighbours(host::Host& host) {
    host.linker().HostModule("Molvex").Replace<decl::molvex::KshSumYearOnParams_>(KshSumYearOnParams);
    host.linker().HostModule("Keltrin").Replace<decl::keltrin::f_RubKEKVGetInfo_>(RubKEKVGetInfo);
}

}  // namespace velta::standins
