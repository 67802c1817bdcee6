// The change import of the universal import (database 118).
#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "estimate_import.h"
#include "estimate_tables.h"
#include "import_run.h"
#include "import_statements.h"
#include "table_definition.h"
#include "velta/dates.h"
#include "velta/exchange.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::estimates {

namespace {

constexpr size_t kFilePathBytes = 1024;

// The kind of the certificates of a file: 1 (by the Ministry of Finance) for a file whose name
// begins with "ZMGLV" in any case, else 0.
int8_t KindOfFile() {
    char path[kFilePathBytes] = "";
    rt::ExGetFile(path, sizeof path);
    std::string name = path;
    name = name.substr(name.find_last_of("\\/") + 1, 5);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    name.erase(name.find_last_not_of(' ') + 1);
    return name == "ZMGLV" ? 1 : 0;
}

// The spending unit that enters the change rows: the site's organisation in multi-site mode, else
// the first organisation of any site's EDRPOU.
int32_t ChangeRowUnit() {
    int32_t site = rt::XSite();
    int32_t unit = 0;
    MeroFD siteField = DataField("CdSte", &site, kTypeInt32);
    MeroFD result = DataField("ChngDet_KRK", &unit, kTypeInt32);
    const bool multiSite = rt::XMultiSite();
    if (!RunOnRecord(multiSite ? sql::kSiteNetCode : sql::kAnySiteNetCode, g_kshChngDetTable, {&siteField}, {&result}))
        return 0;
    return unit;
}

// The change rows one record writes, under the certificate that its number, register number and
// date name for the main estimate of the date's year.
class ChangeWriter {
public:
    ChangeWriter(ImportRun& run, const ImportRecord& record, const CheckedRecord& checked, int8_t fileKind,
                 int32_t netCode)
        : run_(run), record_(record), checked_(checked), fileKind_(fileKind), netCode_(netCode) {}

    bool failed() const { return failed_; }
    // The rows written; failed() tells whether a write failed.
    int Write() {
        int written = 0;
        if (run_.detail() == 1) {
            if (record_.general != 0) {
                if (!Certificate(0, record_.general)) return written;
                written += Row(0, record_.general);
            }
            if (record_.specialFund != 0) {
                if (!Certificate(1, record_.specialFund)) return written;
                for (int i = 0; i < kSpecialRevenues; ++i)
                    if (record_.special[i] != 0) written += RevenueRow(kSpecialRevenueCodes[i], record_.special[i]);
                if (record_.otherRevenue != 0) written += RevenueRow(record_.revenueCode, record_.otherRevenue);
            }
        } else if (record_.kind == kMonthlyGeneralKind) {
            if (Certificate(0, record_.year)) written += Row(0, record_.year);
        } else if (record_.kind == kMonthlySpecialKind) {
            if (const int32_t revenue = run_.RevenueRecord(record_.revenueCode); revenue != 0)
                if (Certificate(1, record_.year)) written += Row(revenue, record_.year);
        }
        return written;
    }

private:
    int RevenueRow(const std::string& code, int64_t cents) {
        const int32_t revenue = run_.RevenueRecord(code);
        return revenue != 0 ? Row(revenue, cents) : 0;
    }

    // The main estimate of the date's year, budget, fund and detail; 0 when there is none.
    int32_t MainEstimate(uint8_t fund) {
        auto year = static_cast<int16_t>(record_.date != 0 ? XYear(record_.date) : 0);
        auto detail = static_cast<int8_t>(run_.detail());
        auto fundByte = static_cast<int8_t>(fund);
        auto budget = static_cast<int8_t>(checked_.budget);
        int8_t view = 0;
        int8_t mainPlan = 1;
        int32_t estimate = 0;
        MeroFD params[] = {
            DataField("prmYearImport", &year, kTypeInt16),       DataField("prmDetail", &detail, obligations::kInt8),
            DataField("prmFond", &fundByte, obligations::kInt8), DataField("prmBjt", &budget, obligations::kInt8),
            DataField("prmView", &view, obligations::kInt8),     DataField("prmGlPlan", &mainPlan, obligations::kInt8)};
        MeroFD result = DataField("fldKshRcd", &estimate, kTypeInt32);
        if (!RunOnRecord(sql::kFindMainEstimate, g_tervaneTable,
                         {&params[0], &params[1], &params[2], &params[3], &params[4], &params[5]}, {&result}))
            return 0;
        return estimate;
    }

    // Finds the certificate of the record for the fund's main estimate, raising its total by the
    // sum, or makes it with that total; false when there is no main estimate or nothing was written.
    bool Certificate(uint8_t fund, int64_t cents) {
        estimate_ = MainEstimate(fund);
        if (estimate_ == 0) return false;
        KshChangesRecord& c = g_kshChanges;
        c = {};
        c.kshRcd = estimate_;
        rt::XStrCopy(c.portion, record_.number.c_str(), sizeof c.portion);
        const std::string registerNumber = std::to_string(record_.registerNumber);
        rt::XStrCopy(c.numRst, registerNumber.c_str(), sizeof c.numRst);
        c.dt = record_.date;
        int32_t found = 0;
        MeroFD result = DataField("KshChng_Rcd", &found, kTypeInt32);
        int64_t sum = TableSum(cents);
        MeroFD raise = DataField("pOSum", &sum, kTypeSum, 0, obligations::kSumDecimals);
        if (RunOnRecord(sql::kFindCertificate, g_kshChangesTable, {}, {&result})) {
            certificate_ = found;
            return Written(RunOnRecord(sql::kRaiseCertificateSum, g_kshChangesTable, {&raise}));
        }
        NumberRecord(g_kshChangesTable);
        c.sprType = record_.certificateKind != 0 ? static_cast<int8_t>(record_.certificateKind - 1) : fileKind_;
        c.nr = record_.registerNumber;
        rt::XStrCopy(c.reason, record_.basis.c_str(), sizeof c.reason);
        rt::XStrCopy(c.cmt, record_.comment.c_str(), sizeof c.cmt);
        c.oSum = sum;
        c.krk = netCode_;
        // A number of the certificates' own kind: none is drawn, so a later delete frees none.
        c.rcdNmr = 0;
        c.cdDoc = kChangeDocument;
        certificate_ = c.rcd;
        return Written(RunOnRecord(sql::kInsertCertificateRow, g_kshChangesTable));
    }

    // 1 when the row was written; a repeated row of the certificate overwrites the earlier one.
    int Row(int32_t revenue, int64_t yearCents) {
        const uint16_t today = maltorn::s_GetSrvDateTime_(0);
        ChngDetRecord& row = g_chngDet;
        row = {};
        row.chngRcd = certificate_;
        row.kshRcd = estimate_;
        row.krk = ChangeRowUnit();
        row.kekvRcd = checked_.kekv;
        row.kpkvRcd = checked_.kpk;
        row.orgRcd = checked_.org;
        row.kdbRcd = revenue;
        int64_t existing = 0;
        MeroFD found = DataField("ChngDet_Rcd", &existing, kTypeInt64);
        const bool repeated = RunOnRecord(sql::kFindChangeRow, g_kshChngDetTable, {}, {&found});
        if (repeated)
            row.rcd = existing;
        else
            NumberRecord(g_kshChngDetTable);
        for (int month = 0; month < kMonths; ++month) row.sums.month[month] = TableSum(record_.months[month]);
        row.sums.year = row.sums.total = TableSum(yearCents);
        row.chngDt = row.modDt = today;
        return Written(RunOnRecord(repeated ? sql::kUpdateChangeRow : sql::kInsertChangeRow, g_kshChngDetTable)) ? 1
                                                                                                                 : 0;
    }

    bool Written(bool written) {
        failed_ = failed_ || !written;
        return written;
    }

    ImportRun& run_;
    const ImportRecord& record_;
    const CheckedRecord& checked_;
    int8_t fileKind_;
    int32_t netCode_;
    int32_t estimate_ = 0;
    int32_t certificate_ = 0;
    bool failed_ = false;
};

}  // namespace

int32_t ImportChanges(void* script, int32_t* count, uint8_t mode) {
    int32_t uncounted = 0;
    ImportRun run;
    const int32_t netCode = SiteNetCode();
    const rt::DictionaryFill fill = ChangeLayoutFill();
    // The certificate's lookup guards its insert: both run in the record's savepoint.
    return obligations::RunImportHook(g_kshChngDetTable, script, count != nullptr ? count : &uncounted, mode,
                                      ReplaceChanges, [&](std::string& field) {
                                          const int8_t fileKind = KindOfFile();
                                          const ImportRecord record = ReadChangeRecord(fill);
                                          return ImportRecordWith(
                                              run, record, true, field, [&](const CheckedRecord& checked) {
                                                  ChangeWriter writer(run, record, checked, fileKind, netCode);
                                                  const int rows = writer.Write();
                                                  return std::pair{rows, writer.failed()};
                                              });
                                      });
}

}  // namespace velta::estimates
