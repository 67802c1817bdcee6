/*
 * Rebuilds the row totals of monthly estimates, transfers the annual sums into them and lists the
 * rows that still differ. The annual estimates of the year lead: each is paired with the monthly
 * ones of its fund and budget, and each pair is rebuilt, then transferred. The queries fetch into
 * one local buffer that is copied into a vector row by row, so a query is finished before its
 * results are acted on. The estimate rows themselves are handled in the shared buffer g_kshDet.
 */
#include "checks_monthly.h"

#include <vector>

#include "annual_sums.h"
#include "bilingual.h"
#include "checks_report.h"
#include "checks_statements.h"
#include "estimate_tables.h"
#include "import_run.h"
#include "module_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/boxes.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"

namespace velta::estimates {

namespace {

using obligations::Bilingual;
using obligations::FieldOf;
using obligations::InLanguage;

constexpr Bilingual kNoAnnualTitle = {"Внимание!", "Увага!"};
constexpr Bilingual kNoAnnualText = {"Отсутствует годовая смета!", "Відсутній річний кошторис!"};
constexpr uint8_t kSumDecimals = obligations::kSumDecimals;

// The sum of the months for one key; reached tells whether an existing row of the estimate carries
// that key.
struct MonthTotal {
    int32_t kekv;
    int32_t kpkv;
    int32_t org;
    int32_t kdb;
    int64_t sum;
    bool reached = false;

    // A row belongs to the total only when all four record ids agree.
    bool Keys(const KshDetRecord& row) const {
        return row.kekvRcd == kekv && row.kpkvRcd == kpkv && row.orgRcd == org && row.kdbRcd == kdb;
    }
};

// The estimate comes by reference because the parameter field stores an address, not a value.
std::vector<MonthTotal> ReadMonthTotals(int32_t& estimate) {
    MonthTotal total{};
    MeroFD fields[] = {DataField("pKEKVRcd", &total.kekv, kTypeInt32), DataField("pKPKVRcd", &total.kpkv, kTypeInt32),
                       DataField("pOrgRcd", &total.org, kTypeInt32), DataField("pKDBRcd", &total.kdb, kTypeInt32),
                       DataField("pSumI", &total.sum, kTypeSum, 0, kSumDecimals)};
    MeroFD record = DataField("pMKshRcd", &estimate, kTypeInt32);
    obligations::NamedQuery query(sql::kMonthTotals, {&record, &g_prmKshMyNetCd}, fields);
    std::vector<MonthTotal> totals;
    // A failed statement gives the same empty list as no lines; the rebuild then changes nothing.
    if (!query.Run()) return totals;
    while (query.Next()) totals.push_back(total);
    return totals;
}

// Adds a row for a key that has none. Only the new record number comes from g_kshDet; the keys and
// the total go in as parameters.
void InsertRowTotal(int32_t& estimate, MonthTotal& total) {
    TableDescr* rows = &g_kshDetTable;
    g_kshDet = {};  // the record number is drawn only into an empty buffer
    NumberRecord(*rows);
    MeroFD params[] = {
        DataField("pMKshRcd", &estimate, kTypeInt32),   DataField("pKEKVRcd", &total.kekv, kTypeInt32),
        DataField("pKPKVRcd", &total.kpkv, kTypeInt32), DataField("pOrgRcd", &total.org, kTypeInt32),
        DataField("pKDBRcd", &total.kdb, kTypeInt32),   DataField("pSumI", &total.sum, kTypeSum, 0, kSumDecimals)};
    obligations::NamedQuery(sql::kInsertRowTotal,
                            {FieldOf(*rows, "KshDet_Rcd"), &params[0], &params[1], &params[2], &params[3], &params[4],
                             &g_prmKshMyNetCd, &params[5]},
                            std::initializer_list<MeroFD*>{})
        .Run(rt::StatementUse::kChangesRows);
}

// The main monthly estimates of the annual one's fund and budget.
std::vector<int32_t> MonthlyEstimates(int8_t fund, int8_t budget) {
    int32_t record = 0;
    MeroFD params[] = {DataField("pFond", &fund, obligations::kInt8), DataField("pBjt", &budget, obligations::kInt8)};
    MeroFD result = DataField("pMKshRcd", &record, kTypeInt32);
    obligations::NamedQuery query(sql::kMainMonthlyEstimates, {&g_prmKshYear, &params[0], &params[1]}, {&result});
    std::vector<int32_t> estimates;
    // On failure the list is empty, and the annual estimate is passed over without a rebuild or
    // transfer.
    if (!query.Run()) return estimates;
    while (query.Next()) estimates.push_back(record);
    return estimates;
}

// What is needed to find the matching monthly estimates: the record itself, and the fund and
// budget they must share.
struct AnnualEstimate {
    int32_t record;
    int8_t fund;
    int8_t budget;
};

std::vector<AnnualEstimate> AnnualEstimates() {
    AnnualEstimate row{};
    MeroFD fields[] = {DataField("pYKshRcd", &row.record, kTypeInt32),
                       DataField("pFond", &row.fund, obligations::kInt8),
                       DataField("pBjt", &row.budget, obligations::kInt8)};
    obligations::NamedQuery query(sql::kMainAnnualEstimates, {&g_prmKshYear}, fields);
    std::vector<AnnualEstimate> estimates;
    // A failed statement looks like a year without annual estimates, so the caller shows its
    // message and stops.
    if (!query.Run()) return estimates;
    while (query.Next()) estimates.push_back(row);
    return estimates;
}

// The rows whose year sum differs from their row total, in the hint window when there are any.
void ReportUnequalRows() {
    int32_t site = rt::XSite();
    // The statement takes the flag as a number, 1 or 0.
    int32_t multiSite = rt::XMultiSite() ? 1 : 0;
    int8_t budget = 0;
    int8_t fund = 0;
    int32_t kpkv = 0;
    int32_t kdb = 0;
    int32_t netCode = 0;
    int64_t sumY = 0;
    int64_t sumI = 0;
    char kpkvCode[TextBytes(30)] = "";
    char kpkvName[TextBytes(255)] = "";
    char orgName[TextBytes(255)] = "";
    char kekvCode[TextBytes(30)] = "";
    char kdbCode[TextBytes(30)] = "";
    MeroFD fields[] = {DataField("pBjt", &budget, obligations::kInt8), DataField("pFond", &fund, obligations::kInt8),
                       DataField("pKPKVRcd", &kpkv, kTypeInt32),       DataField("pKPKVCd", kpkvCode, kTypeText, 30),
                       DataField("pKPKVNm", kpkvName, kTypeText, 255), DataField("pNetCd", &netCode, kTypeInt32),
                       DataField("pOrgNm", orgName, kTypeText, 255),   DataField("pKEKVCd", kekvCode, kTypeText, 30),
                       DataField("pKDBRcd", &kdb, kTypeInt32),         DataField("pKDBCd", kdbCode, kTypeText, 30),
                       DataField("pSumY", &sumY, kTypeSum, 0, 2),      DataField("pSumI", &sumI, kTypeSum, 0, 2)};
    MeroFD params[] = {DataField("pMultiSite", &multiSite, kTypeInt32), DataField("prmOrgCdSte", &site, kTypeInt32)};
    obligations::NamedQuery query(sql::kUnequalRowTotals, {&g_prmKshYear, &params[0], &params[1]}, fields);
    // The first row is fetched before the report exists, because constructing SumsReport already
    // opens the window; without differences no window appears.
    if (!query.Run() || !query.Next()) return;
    SumsReport report;
    // The first row is already in the buffers, so it is printed before the next one is fetched.
    do {
        // Budget goes before Kpkv: a change of budget or fund closes the KPKV group and makes the
        // next KPKV print its line again.
        report.Budget(budget, fund);
        report.Kpkv(kpkv, &fields[3], &fields[4]);
        // A record id of 0 means the row has no revenue code, so that part of the line is left
        // out.
        if (kdb != 0)
            report.Line("Организация:%D %D      КЕКВ: %D   КДВ: %D   Сумма год.сметы: %9.2D    Сумма мес.плана: %9.2D ",
                        &fields[5], &fields[6], &fields[7], &fields[9], &fields[10], &fields[11]);
        else
            report.Line("Организация:%D %D      КЕКВ: %D    Сумма год.сметы: %9.2D    Сумма мес.плана: %9.2D ",
                        &fields[5], &fields[6], &fields[7], &fields[10], &fields[11]);
    } while (query.Next());
}

}  // namespace

// Two passes: the first walks the estimate's own rows, each loaded into g_kshDet, and corrects
// totals that differ; the second inserts a row for each key that no visited row carried.
int RebuildMonthlyRowTotals(int32_t estimate) {
    std::vector<MonthTotal> totals = ReadMonthTotals(estimate);
    ForEachOwnRow(estimate, [&totals] {
        for (MonthTotal& total : totals)
            if (total.Keys(g_kshDet)) {
                // Set even when the total already agrees or the row cannot be changed; otherwise
                // the second pass would insert a second row for the key.
                total.reached = true;
                // An equal total is left alone, which spares the write.
                if (g_kshDet.sums.total != total.sum) SetLockedRowSum(&RowSums::total, total.sum);
            }
    });
    // A zero total gets no row: a key whose months are 500 and -500 is skipped, one whose months
    // add up to 500 is inserted.
    for (MonthTotal& total : totals)
        if (!total.reached && total.sum != 0) InsertRowTotal(estimate, total);
    return 1;
}

int CheckMonthlyAgainstAnnual() {
    const std::vector<AnnualEstimate> annuals = AnnualEstimates();
    // Checked before anything is written, so the message leaves the estimates as they were.
    if (annuals.empty()) {
        rt::XMessBoxStr(InLanguage(kNoAnnualTitle), InLanguage(kNoAnnualText), 0, 0);
        return 0;
    }
    for (const AnnualEstimate& annual : annuals)
        for (const int32_t monthly : MonthlyEstimates(annual.fund, annual.budget)) {
            // Comes before the transfer, so that rows inserted for missing keys are already there
            // when the annual sums arrive.
            RebuildMonthlyRowTotals(monthly);
            TransferAnnualSums(annual.record, monthly);
        }
    // Runs once after all pairs, so it compares the rebuilt totals with the transferred year sums.
    ReportUnequalRows();
    return 1;
}

}  // namespace velta::estimates
