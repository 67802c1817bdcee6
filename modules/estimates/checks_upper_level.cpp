/*
 * Compares two sets of sums for each main estimate of the year, the upper level's and the site's
 * own, and reports each month or year column that differs. Both sets are read through one
 * LevelFields buffer into vectors of copies, then matched by KEKV, KPKV and KDB. For printing, the
 * group is copied back into that buffer, because the report's fields point there. The comparison
 * starts from the upper level's keys, so a key found only among the site's own sums gives no line.
 */
#include "checks_upper_level.h"

#include <cstdint>
#include <vector>

#include "checks_report.h"
#include "checks_statements.h"
#include "estimate_tables.h"
#include "module_fields.h"
#include "named_query.h"
#include "table_definition.h"

namespace velta::estimates {

namespace {

// Twelve months and the year: indexes 0 to 11 are January to December, 12 is the year.
constexpr int kColumns = kMonths + 1;
constexpr const char* kColumnNames[kColumns] = {"январь", "февраль",  "март",    "апрель", "май",     "июнь",  "июль",
                                                "август", "сентябрь", "октябрь", "ноябрь", "декабрь", "За год"};
// In the same order as kColumnNames, as one index picks both the sum and the name printed for it.
constexpr const char* kSumNames[kColumns] = {"pSum1", "pSum2", "pSum3",  "pSum4",  "pSum5",  "pSum6", "pSum7",
                                             "pSum8", "pSum9", "pSum10", "pSum11", "pSum12", "pSumY"};
constexpr uint8_t kCents = 2;
constexpr uint16_t kCodeChars = 30;
constexpr uint16_t kNameChars = 255;

// The fund and budget are kept with the record for the report's group line.
struct EstimateKey {
    int32_t record;
    int8_t fund;
    int8_t budget;
};

std::vector<EstimateKey> MainEstimates() {
    EstimateKey row{};
    MeroFD fields[] = {DataField("pKshRcd", &row.record, kTypeInt32), DataField("pFond", &row.fund, obligations::kInt8),
                       DataField("pBjt", &row.budget, obligations::kInt8)};
    obligations::NamedQuery query(sql::kMainEstimates, {&g_prmKshYear}, fields);
    std::vector<EstimateKey> estimates;
    // A failed statement gives an empty list, and the window then shows only its header.
    if (!query.Run()) return estimates;
    while (query.Next()) estimates.push_back(row);
    return estimates;
}

// One key's sums with the codes the report prints.
struct LevelSums {
    int32_t kekv;
    int32_t kpkv;
    int32_t kdb;
    char kekvCode[TextBytes(kCodeChars)];
    char kpkvCode[TextBytes(kCodeChars)];
    char kpkvName[TextBytes(kNameChars)];
    char kdbCode[TextBytes(kCodeChars)];
    int64_t sums[kColumns];
    // The column being reported: the upper level's sum and the site's.
    int64_t upper;
    // Read does not fill these two; ReportGroup sets them in the shared buffer just before a line
    // is printed.
    int64_t own;

    // Only the record ids decide; the codes and names are there for printing.
    bool SameKey(const LevelSums& other) const { return kekv == other.kekv && kpkv == other.kpkv && kdb == other.kdb; }
};

// The fields over one buffer: the statements' columns and what a report line prints.
class LevelFields {
public:
    // Each field keeps the address of a member of row, so whatever is in row at the moment is what
    // a statement fills or a report line prints.
    LevelFields()
        : kekv(DataField("pKEKVRcd", &row.kekv, kTypeInt32)),
          kpkv(DataField("pKPKVRcd", &row.kpkv, kTypeInt32)),
          kdb(DataField("pKDBRcd", &row.kdb, kTypeInt32)),
          kekvCode(DataField("pKEKVCd", row.kekvCode, kTypeText, kCodeChars)),
          kpkvCode(DataField("pKPKVCd", row.kpkvCode, kTypeText, kCodeChars)),
          kpkvName(DataField("pKPKVNm", row.kpkvName, kTypeText, kNameChars)),
          kdbCode(DataField("pKDBCd", row.kdbCode, kTypeText, kCodeChars)),
          upper(DataField("pUpper", &row.upper, kTypeSum, 0, kCents)),
          own(DataField("pOwn", &row.own, kTypeSum, 0, kCents)) {
        for (int column = 0; column < kColumns; ++column)
            sums[column] = DataField(kSumNames[column], &row.sums[column], kTypeSum, 0, kCents);
    }
    // A copied object's fields would still point into the row of the original.
    LevelFields(const LevelFields&) = delete;
    LevelFields& operator=(const LevelFields&) = delete;

    // Runs either of the two level statements, which take the same parameters and deliver the same
    // fields. The returned groups are copies, so later use of row does not change them.
    std::vector<LevelSums> Read(const obligations::Statement& statement, int32_t estimate) {
        MeroFD record = DataField("pKshRcd", &estimate, kTypeInt32);
        obligations::NamedQuery query(statement, {&record, &g_prmKshMyNetCd},
                                      {&kekv, &kpkv, &kdb, &kekvCode, &kpkvCode, &kpkvName, &kdbCode});
        for (MeroFD& sum : sums) query.Results().Add(&sum);
        std::vector<LevelSums> groups;
        // On failure the result is empty: for the site's own sums that means comparing with zeros,
        // for the upper level that nothing is compared.
        if (!query.Run()) return groups;
        while (query.Next()) groups.push_back(row);
        return groups;
    }

    LevelSums row{};
    MeroFD kekv, kpkv, kdb, kekvCode, kpkvCode, kpkvName, kdbCode, upper, own;
    MeroFD sums[kColumns];
};

void ReportGroup(SumsReport& report, const EstimateKey& estimate, LevelFields& fields, const LevelSums& group,
                 const std::vector<LevelSums>& own) {
    LevelSums entered{};  // a key the site never entered counts as zero sums
    for (const LevelSums& candidate : own)
        if (candidate.SameKey(group)) entered = candidate;
    for (int column = 0; column < kColumns; ++column) {
        // The sums are whole numbers of hundredths, so the comparison is exact: 150000 against
        // 140000 is reported as 1500.00 and 1400.00.
        if (group.sums[column] == entered.sums[column]) continue;
        // The whole group is copied first, as the code and name fields print from this buffer too;
        // the two sums are set after it because the copy overwrites them.
        fields.row = group;
        fields.row.upper = group.sums[column];
        fields.row.own = entered.sums[column];
        // Called only once a difference is found, so a budget or KPKV without differences gets no
        // group line.
        report.Budget(estimate.budget, estimate.fund);
        report.Kpkv(group.kpkv, &fields.kpkvCode, &fields.kpkvName);
        // Without a revenue code, record 0, the line omits the КДВ part.
        if (group.kdb != 0)
            report.Line("  КЕКВ: %D   КДВ: %D     %s   Сумма общей сметы: %9.2D    Сумма сметы: %9.2D ",
                        &fields.kekvCode, &fields.kdbCode, kColumnNames[column], &fields.upper, &fields.own);
        else
            report.Line("  КЕКВ: %D  %s   Сумма общей сметы: %9.2D    Сумма сметы: %9.2D ", &fields.kekvCode,
                        kColumnNames[column], &fields.upper, &fields.own);
    }
}

}  // namespace

int CheckUpperLevelSums() {
    // Created before anything is read, so the window appears with its header even when no sum
    // differs.
    SumsReport report;
    LevelFields fields;
    for (const EstimateKey& estimate : MainEstimates()) {
        // Read once per estimate and searched for each group of the upper level.
        const std::vector<LevelSums> own = fields.Read(sql::kOwnLevelSums, estimate.record);
        for (const LevelSums& group : fields.Read(sql::kUpperLevelSums, estimate.record))
            ReportGroup(report, estimate, fields, group, own);
    }
    return 1;
}

}  // namespace velta::estimates
