#include "standins/neighbours.h"

#include <cmath>
#include <cstdlib>

#include "core/call_args.h"
#include "core/linker.h"
#include "core/procedure_table.h"
#include "neighbour_procedures.h"
#include "platform/platform.h"
#include "standins/basis_choosers.h"
#include "standins/trade_accounts.h"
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

// A REAL column's amount with 6 decimals.
int64_t Micro(const storage::SqlValue& value) {
    const double* real = std::get_if<double>(&value);
    return real != nullptr ? static_cast<int64_t>(std::llround(*real * 1e6)) : 0;
}

storage::Connection& Database() { return host::Host::Current()->platform().baseService().Catalogue().WorkConnection(); }

// The rows of the year, fund and KPKV. Variant 1: each row's annual total (all its months);
// other variants: the months up to the date's month. A special fund's rows are those of the
// revenue code unless its integer value is 0. Found when any such row exists. An estimate that has
// no row for the code but rows for other codes of the code's shortened-KEKV group (payek) is kept
// by group: its sum is the group's, and by-group becomes 1. Every call goes to the call log.
MeroFD* KshSumYearOnParams(uint16_t* date, const char* kpkv, const char* kekv, int32_t* receiver, uint8_t* fund,
                           uint8_t* variant, uint8_t* found, uint8_t* byGroup, const char* revenueCode) {
    const std::string revenue = revenueCode != nullptr ? revenueCode : "";
    host::RecordCall(
        "Molvex", "KshSumYearOnParams_",
        host::CallArgs(values::FormatDate(*date).c_str(), kpkv, kekv, *receiver, *fund, *variant, revenueCode));
    const values::CalendarDay day = values::SplitDate(*date);
    const bool byRevenue = *fund == 1 && std::atoi(revenue.c_str()) != 0;
    storage::Statement rows = Database().Prepare(
        "WITH grp AS (SELECT payek_cd FROM payek WHERE PayEK_RcdSCRK <> 0 AND PayEK_RcdSCRK = "
        "(SELECT min(PayEK_RcdSCRK) FROM payek WHERE payek_cd = ?1)) "
        "SELECT count(*), count(CASE WHEN Ksh_Kekv = ?1 THEN 1 END), "
        "total(CASE WHEN Ksh_Kekv = ?1 AND Ksh_Receiver = ?2 AND Ksh_Month <= ?3 THEN Ksh_Sm END), "
        "total(CASE WHEN Ksh_Kekv IN (SELECT payek_cd FROM grp) AND Ksh_Receiver = ?2 AND Ksh_Month <= ?3 "
        "THEN Ksh_Sm END), count(CASE WHEN Ksh_Kekv IN (SELECT payek_cd FROM grp) THEN 1 END) "
        "FROM EstimateRows WHERE Ksh_Year = ?4 AND Ksh_Fund = ?5 AND Ksh_Kpkv = ?6" +
        std::string(byRevenue ? " AND Ksh_Revenue = ?7" : ""));
    constexpr int kAnnual = 1;
    rows.Bind(1, std::string(kekv)).Bind(2, int64_t{*receiver}).Bind(3, int64_t{*variant == kAnnual ? 12 : day.month});
    rows.Bind(4, int64_t{day.year}).Bind(5, int64_t{*fund}).Bind(6, std::string(kpkv));
    if (byRevenue) rows.Bind(7, revenue);
    rows.Step();
    *found = rows.ColumnInt(0) != 0 ? 1 : 0;
    *byGroup = rows.ColumnInt(1) == 0 && rows.ColumnInt(4) != 0 ? 1 : 0;
    g_planSum = Micro(rows.Column(*byGroup != 0 ? 3 : 2));
    return &g_planField;
}

}  // namespace

void RegisterNeighbours(host::Host& host) {
    host.linker().HostModule("Molvex").Replace<decl::molvex::KshSumYearOnParams_>(KshSumYearOnParams);
    RegisterBasisChoosers(host);
    RegisterTradeAccounts(host);
}

}  // namespace velta::standins
