/*
 * Turns the records of an import file into estimate headers and rows. ImportEstimates makes one
 * stamp for the whole run and hands over record after record; for a checked record an
 * EstimateWriter chooses the funds and sums, gets a header for a fund and adds rows under it.
 * Records share headers through the stamp stored in the database and through the run's cache of
 * found headers. Both inserts work on the global buffers g_tervane and g_kshDet, so two writers
 * must not run interleaved.
 */
#include "estimate_import.h"

#include <tuple>
#include <utility>

#include "estimate_tables.h"
#include "import_run.h"
#include "import_statements.h"
#include "table_definition.h"
#include "velta/dates.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::estimates {

namespace {

// The longest stamp with a four-digit year, such as " імпорт від 31/12/2024 23:59:59", has 31
// characters and fits.
constexpr size_t kStampChars = 50;
constexpr uint8_t kCreditKindFirst = 20;
constexpr uint8_t kCreditKindLast = 25;

constexpr obligations::Bilingual kDuplicateRow = {"В смете уже есть запись с такими КРК, КЕКВ, КПКВ, КДБ!",
                                                  "В кошторисі вже є запис з такими КРК, КЕКВ, КПКВ, КДБ!"};

// The estimate rows one record writes; a header is found by its stamp or made for the record.
class EstimateWriter {
public:
    // Keeps references to the run, the record and the check result, so a writer must not outlive
    // the callback that creates it.
    EstimateWriter(ImportRun& run, const ImportRecord& record, const CheckedRecord& checked, const std::string& stamp,
                   int32_t netCode)
        : run_(run), record_(record), checked_(checked), netCode_(netCode) {
        rt::XStrCopy(stamp_, stamp.c_str(), sizeof stamp_);
    }

    bool failed() const { return failed_; }
    // The rows written; failed() tells whether a write failed.
    int Write() {
        // An unknown revenue code or a duplicate row adds 0 without counting as a failure; a
        // failed insert adds 0 and also sets failed_.
        int written = 0;
        // With detail 1 a record can give several rows: a general sum, two special revenues and
        // another revenue above zero give one row under the header of fund 0 and three under that
        // of fund 1. Otherwise the kind decides and at most one row results.
        if (run_.detail() == 1) {
            if (record_.general > 0) written += Row(Header(0), 0, record_.general);
            if (record_.specialFund > 0) {
                const int32_t header = Header(1);
                for (int i = 0; i < kSpecialRevenues; ++i)
                    if (record_.special[i] > 0)
                        written += RevenueRow(header, kSpecialRevenueCodes[i], record_.special[i]);
                if (record_.otherRevenue > 0) written += RevenueRow(header, record_.revenueCode, record_.otherRevenue);
            }
        } else if (record_.kind == kMonthlyGeneralKind) {
            written += Row(Header(0), 0, record_.year);
        } else if (record_.kind == kMonthlySpecialKind) {
            // The revenue is looked up before Header runs, so an unknown code does not create a
            // header that gets no row.
            if (const int32_t revenue = run_.RevenueRecord(record_.revenueCode); revenue != 0)
                written += Row(Header(1), revenue, record_.year);
        }
        return written;
    }

private:
    int RevenueRow(int32_t header, const std::string& code, int64_t cents) {
        const int32_t revenue = run_.RevenueRecord(code);
        return revenue != 0 ? Row(header, revenue, cents) : 0;
    }

    // The header of this import for the record's budget, the fund and the detail; 0 when it could
    // not be written.
    int32_t Header(uint8_t fund) {
        // DataField takes addresses, so the values are copied into one-byte locals that stay alive
        // until the statement has run.
        auto budget = static_cast<int8_t>(checked_.budget);
        auto detail = static_cast<int8_t>(run_.detail());
        auto fundByte = static_cast<int8_t>(fund);
        const auto key = std::tuple{budget, detail, fundByte};
        if (const auto known = run_.FoundHeaders().find(key); known != run_.FoundHeaders().end()) return known->second;
        int32_t found = 0;
        MeroFD params[] = {
            DataField("prmBjt", &budget, obligations::kInt8), DataField("prmDetail", &detail, obligations::kInt8),
            DataField("prmFond", &fundByte, obligations::kInt8), DataField("tmImport", stamp_, kTypeText, kStampChars)};
        MeroFD result = DataField("Tervane_Rcd", &found, kTypeInt32);
        if (RunOnRecord(sql::kFindImportHeader, g_tervaneTable, {&params[0], &params[1], &params[2], &params[3]},
                        {&result})) {
            // A header found here comes from an earlier record, since one record asks for a fund
            // at most once. A header inserted below is not cached: if the record's savepoint is
            // rolled back, the cache would hold the number of a header that no longer exists.
            run_.FoundHeaders().emplace(key, found);
            return found;
        }

        const uint16_t today = maltorn::s_GetSrvDateTime_(0);
        TervaneRecord& h = g_tervane;
        // The buffer is cleared before it is numbered, because clearing it afterwards would wipe
        // the number that is returned as h.rcd.
        h = {};
        NumberRecord(g_tervaneTable);
        h.dat = today;
        const std::string name =
            std::string("Кошторис ") + (budget == 1 ? "ДБ " : "МБ ") + (fund == 1 ? "СФ" : "ЗФ") + stamp_;
        rt::XStrCopy(h.nm, name.c_str(), sizeof h.nm);
        h.year = static_cast<int16_t>(XYear(today));
        h.detail = detail;
        // Both fond and budget take the fund here; the record's budget goes into bjt.
        h.fond = h.budget = fundByte;
        h.bjt = budget;
        const uint8_t kind = record_.kind;
        // At most one of the three flags is set, the others stay 0 from the clearing. A monthly
        // kind sets sKekv when the run allows annual estimates and kekv when it does not; kind 22
        // sets kKekv.
        if (kind == kAnnualKind) {
            h.kekv = 1;
        } else if (kind == kMonthlyGeneralKind || kind == kMonthlySpecialKind) {
            (run_.AnnualAllowed() ? h.sKekv : h.kekv) = 1;
        } else if (kind >= kCreditKindFirst && kind <= kCreditKindLast) {
            h.kKekv = 1;
        }
        h.est = 1;
        h.cdDoc = kEstimateDocument;
        rt::XStrCopy(h.cmt, stamp_, sizeof h.cmt);
        h.cdSte = rt::XSite();
        h.krk = netCode_;
        return Written(RunOnRecord(sql::kInsertImportHeader, g_tervaneTable)) ? h.rcd : 0;
    }

    // 1 when the row was written; a row the header has already is refused with a protocol line.
    int Row(int32_t header, int32_t revenue, int64_t yearCents) {
        // A header of 0 means its insert failed, which Written has already noted in failed_.
        if (header == 0) return 0;
        KshDetRecord& row = g_kshDet;
        row = {};
        row.krk = netCode_;
        row.kshRcd = header;
        row.kekvRcd = checked_.kekv;
        row.kpkvRcd = checked_.kpk;
        row.orgRcd = checked_.org;
        row.kdbRcd = revenue;
        int64_t existing = 0;
        MeroFD found = DataField("prmKshDetRcd", &existing, kTypeInt64);
        // No parameters are passed, so the keys must already stand in g_kshDet. Only whether a row
        // came back matters; its number is not used.
        if (RunOnRecord(sql::kFindDuplicateRow, g_kshDetTable, {}, {&found})) {
            obligations::WriteImportProtocol(kDuplicateRow);
            return 0;
        }
        // Numbering waits until the duplicate check has passed, so a refused row does not get a
        // number.
        NumberRecord(g_kshDetTable);
        for (int month = 0; month < kMonths; ++month) row.sums.month[month] = TableSum(record_.months[month]);
        // The year sum keeps its cents, as the months do.
        row.sums.year = row.sums.total = TableSum(yearCents);
        return Written(RunOnRecord(sql::kInsertImportRow, g_kshDetTable)) ? 1 : 0;
    }

    bool Written(bool written) {
        // Once set, the flag stays set, so a later successful insert cannot hide an earlier
        // failure of the same record.
        failed_ = failed_ || !written;
        return written;
    }

    ImportRun& run_;
    const ImportRecord& record_;
    const CheckedRecord& checked_;
    int32_t netCode_;
    char stamp_[TextBytes(kStampChars)];
    bool failed_ = false;
};

}  // namespace

std::string ImportStamp() {
    // Day, month and time are not padded: 5 March 2024, 09:07:02 gives " імпорт від 5/3/2024
    // 9:7:2". The leading space separates the stamp from the header name it is appended to.
    const SystemTime now = rt::XSystemTimeUtc();
    using std::to_string;
    return " імпорт від " + to_string(now.day) + "/" + to_string(now.month) + "/" + to_string(now.year) + " " +
           to_string(now.hour) + ":" + to_string(now.minute) + ":" + to_string(now.second);
}

int32_t ImportEstimates(void* script, int32_t* count, uint8_t mode) {
    int32_t uncounted = 0;
    ImportRun run;
    // Made once before the loop: a stamp per record would keep later records from finding the
    // headers of earlier ones.
    const std::string stamp = ImportStamp();
    const int32_t netCode = SiteNetCode();
    const rt::DictionaryFill fill = EstimateLayoutFill();
    // The duplicate check guards the insert: both run in the record's savepoint.
    return obligations::RunImportHook(
        g_kshDetTable, script, count != nullptr ? count : &uncounted, mode, ReplaceEstimates, [&](std::string& field) {
            const ImportRecord record = ReadEstimateRecord(fill);
            return ImportRecordWith(run, record, false, field, [&](const CheckedRecord& checked) {
                EstimateWriter writer(run, record, checked, stamp, netCode);
                const int rows = writer.Write();
                return std::pair{rows, writer.failed()};
            });
        });
}

}  // namespace velta::estimates
