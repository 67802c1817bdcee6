/*
 * Answers what the estimate holds for a set of budget codes, as a sum and as a sign that the
 * estimate exists. The caller's values are copied into typed parameters, the statement is picked
 * by server, mode and a network setting, and the sum is read first. A second query then looks for
 * the estimate itself. The sum lives in file-level storage shared by successive calls, so a caller
 * must take it before asking again.
 */
#include "estimate_sums.h"

#include <cstdlib>
#include <cstring>

#include "estimates/exports.h"
#include "ledger_run.h"
#include "lookups.h"
#include "named_query.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/dates.h"
#include "velta/proc.h"
#include "velta/site.h"
#include "velta/text.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

constexpr int kCodeChars = 10;
constexpr uint8_t kAnnual = 1;
constexpr uint8_t kByShortKekv = 2;   // "sUnoOp_DatSmP": monthly estimates kept by short KEKV
constexpr uint32_t kServerMsSql = 1;  // any other server takes the Oracle forms

rt::Proxy<decl::tervane::GetKshOrgTopLevel> GetKshOrgTopLevel;

// At file level because the returned field points here after the call has ended.
int64_t g_sum;
MeroFD g_sumField = DataField("fSum", &g_sum, kTypeSum, 8, 6);
uint16_t g_date;
MeroFD g_dateField = DataField("KshDate", &g_date, kTypeDate);

// A caller's code as a parameter text of 10 characters.
struct Code {
    // A null code leaves the text empty; a longer one is cut to the 10 characters the parameter
    // holds.
    explicit Code(const char* text) {
        if (text != nullptr) rt::XStrCopy(chars, text, kCodeChars);
    }
    char chars[TextBytes(kCodeChars)] = {};
};

// The KDB: "0" (every KDB) when none is given or its trimmed text reads as the number 0.
Code KdbCode(const char* kdb) {
    Code code(kdb);
    rt::XStrTrim(code.chars);
    // The number is read from the leading digits: "12AB" reads as 12 and is kept, while "", " 0 "
    // and "AB" read as 0 and become "0".
    if (std::atoi(code.chars) == 0) std::strcpy(code.chars, "0");
    return code;
}

const sql::Statement& SumStatement(uint8_t mode, int32_t byShortKekv) {
    const sql::SumStatements& forms =
        rt::XSystemInfo().serverType == kServerMsSql ? sql::kEstimateSum : sql::kEstimateSumOracle;
    // The annual form is chosen before the short KEKV setting is looked at, so that setting picks
    // a statement for monthly figures alone.
    if (mode == kAnnual) return forms.year;
    return byShortKekv != 0 ? forms.monthByShortKekv : forms.month;
}

}  // namespace

MeroFD* KshSumYearOnParams(uint16_t* date, const char* kpkv, const char* kekv, int32_t* netCode, uint8_t* fund,
                           uint8_t* mode, uint8_t* found, uint8_t* findKekb, const char* kdb) {
    g_sum = 0;
    *found = 0;
    g_date = *date;
    int day = 0, month = 0, year = 0;
    rt::XDateSplit(*date, &day, &month, &year);
    // Reduced to 1 or 0: a setting of 2 gives 1, another value gives 0. It both picks the
    // statement and goes to the queries as a parameter.
    int32_t byShortKekv = NetworkSetting("sUnoOp_DatSmP") == kByShortKekv ? 1 : 0;
    // Under central management the own net code is the top organisation's; otherwise it is that of
    // the workstation's site in the year of the date, not the current year.
    int32_t myNetCode = obligations::CentralManagement()
                            ? GetKshOrgTopLevel()
                            : KshGetNetCdByCdSteAndYear(rt::XSite(), static_cast<int16_t>(year), 1);
    Code kpkvCode(kpkv), kekvCode(kekv), kdbCode = KdbCode(kdb);
    // Copied into 32-bit locals because the parameters are declared as such, while the fund
    // arrives as a single byte.
    int32_t fundValue = *fund, netValue = *netCode;
    MeroFD kpkvField = DataField("KshKPKB", kpkvCode.chars, kTypeText, kCodeChars);
    MeroFD kekvField = DataField("KshKEKB", kekvCode.chars, kTypeText, kCodeChars);
    MeroFD kdbField = DataField("KshKDB", kdbCode.chars, kTypeText, kCodeChars);
    MeroFD fundField = DataField("KshFond", &fundValue, kTypeInt32);
    MeroFD netField = DataField("KshKPOL", &netValue, kTypeInt32);
    MeroFD shortField = DataField("KshsUnoOp_DatSmP", &byShortKekv, kTypeInt32);
    MeroFD myNetField = DataField("KshMyNetCd", &myNetCode, kTypeInt32);
    MeroFD monthField = DataField("Month", &month, kTypeInt32);
    MeroFD yearField = DataField("year", &year, kTypeInt32);

    uint8_t shortFlags = 0;
    MeroFD shortFlagsField = DataField("KshFindKEKB", &shortFlags, obligations::kByte);
    {
        NamedQuery sum(SumStatement(*mode, byShortKekv),
                       {&kpkvField, &kekvField, &kdbField, &fundField, &netField, &g_dateField, &shortField,
                        &myNetField, &monthField, &yearField},
                       {&g_sumField, &shortFlagsField});
        // When the query fails or gives no row, the sum and the flags keep the zeros set before
        // it.
        if (sum.Run()) sum.Next();
    }
    int32_t estimate = 0;
    MeroFD estimateField = DataField("TervaneRcd", &estimate, kTypeInt32);
    NamedQuery exists(sql::kEstimateExists, {&kpkvField, &yearField, &fundField, &shortField}, {&estimateField});
    // Independent of the sum: KEKV, KDB and net code are not asked here, so a sum of 0 with found
    // 1 means that the estimate exists without an amount for those codes.
    if (exists.Run() && exists.Next()) *found = 1;
    *findKekb = shortFlags;
    return &g_sumField;
}

}  // namespace velta::network
