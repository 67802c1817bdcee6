// A report's walk over the legal commitments of an org unit through Keltrin's procedures, ten
// values read for each commitment inside one call into a module, beside the same walk and reads
// with raw SQLite prepared statements on the same connection, timed in alternating pairs. Each
// value procedure reads the commitment's row into the module's fields, so the yardstick ("report
// walk") reads that row for each value as well; "column reads" sets the walk beside raw reads of
// the value's column alone. Prints the median times and the median of the pairs' ratios
// procedures/raw. A third case sets the yardstick's row reads beside its column reads: the least
// "column reads" can be while each value procedure reads the commitment's row.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_host.h"
#include "bench_options.h"
#include "core/module_call.h"
#include "obligation_functions/exports.h"
#include "paired_runs.h"
#include "storage/schema_files.h"
#include "values/dates.h"

namespace velta::bench {
namespace {

namespace keltrin = decl::keltrin;

constexpr int kPairs = 7;
constexpr int16_t kOrgUnit = 5;

struct World : BenchHost {
    World() : BenchHost("velta-kbench", "modules") {
        storage::CreateSchemaTables(*connection, host->config().resourceDir / "schema");
        Load("Keltrin");
    }

    // The org unit's commitments over 300 days of 2026, each with its basis document, subject and
    // conditions, on one register day.
    void Fill(int64_t rows) {
        connection->Execute(
            "DELETE FROM RubRec; DELETE FROM RubD2;"
            "INSERT INTO RubD2 (RubD_Rcd, RubD_Nmr, RubD_OuRcd) VALUES (1, 7, 5)");
        connection->Execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(rows) +
            ") INSERT INTO RubRec (RubRec_Rcd, RubRec_DRcd, RubRec_RcdOU, RubRec_DtRub, RubRec_KAgRcd, RubRec_DcCd,"
            " RubRec_DcDate, RubRec_DcSm, RubRec_DcTpNum, RubRec_DcRcd, RubRec_Predm, RubRec_Other)"
            " SELECT i, 1, 5, date('2026-01-01', '+' || (i % 300) || ' days'), i, 'Д-' || i, '2025-12-01', i * 1.5,"
            " 3, i, 'Поставка', 'Условия' FROM n");
    }
};

// The procedures' side: the walk and the ten values of each commitment.
class ThroughProcedures {
public:
    explicit ThroughProcedures(host::Host& host)
        : host_(host),
          first_(Procedure<keltrin::f_Ub_GetFirst_>(host)),
          next_(Procedure<keltrin::f_Ub_GetNext_>(host)),
          counterparty_(Procedure<keltrin::f_Ub_GetKAgId_>(host)),
          code_(Procedure<keltrin::f_Ub_GetDcCd_>(host)),
          dcDate_(Procedure<keltrin::f_Ub_GetDcDate_>(host)),
          sum_(Procedure<keltrin::f_Ub_GetDcSm_>(host)),
          type_(Procedure<keltrin::f_Ub_GetDcTpCd_>(host)),
          document_(Procedure<keltrin::f_Ub_GetDcId_>(host)),
          date_(Procedure<keltrin::f_Ub_GetUbDate_>(host)),
          other_(Procedure<keltrin::f_Ub_GetOther_>(host)),
          subject_(Procedure<keltrin::f_Ub_GetPredm_>(host)),
          register_(Procedure<keltrin::f_Ub_GetRstNmr_>(host)) {}

    // Inside one call into a module, as a report's walk runs.
    int64_t Walk() {
        host::ModuleCall call(host_);
        int64_t check = 0;
        for (int32_t commitment = first_(kOrgUnit, values::MakeDate(1, 1, 2026), values::MakeDate(31, 12, 2026));
             commitment != 0; commitment = next_()) {
            check += counterparty_(commitment) + code_(commitment)[0] + dcDate_(commitment) +
                     *static_cast<int64_t*>(sum_(commitment)->storage) / 1000000 + type_(commitment) +
                     document_(commitment) + date_(commitment) + other_(commitment)[0] + subject_(commitment)[0] +
                     register_(commitment);
        }
        return check;
    }

private:
    host::Host& host_;
    keltrin::f_Ub_GetFirst_::Signature* first_;
    keltrin::f_Ub_GetNext_::Signature* next_;
    keltrin::f_Ub_GetKAgId_::Signature* counterparty_;
    keltrin::f_Ub_GetDcCd_::Signature* code_;
    keltrin::f_Ub_GetDcDate_::Signature* dcDate_;
    keltrin::f_Ub_GetDcSm_::Signature* sum_;
    keltrin::f_Ub_GetDcTpCd_::Signature* type_;
    keltrin::f_Ub_GetDcId_::Signature* document_;
    keltrin::f_Ub_GetUbDate_::Signature* date_;
    keltrin::f_Ub_GetOther_::Signature* other_;
    keltrin::f_Ub_GetPredm_::Signature* subject_;
    keltrin::f_Ub_GetRstNmr_::Signature* register_;
};

// What the raw side reads for each of the nine values of the commitment's row: the row of 26
// columns that the procedure reads into the module's fields (the module's code relies on them), or
// only the value's column, as a report that reads its values from the table itself would.
enum class RawReads { kRows, kColumns };

// The raw side: the walk in one statement and each value by its own run of a prepared select, the
// register day's number by the join the procedure runs.
class ThroughSqlite {
public:
    ThroughSqlite(sqlite3* db, RawReads reads) : db_(db) {
        walk_ = Prepare(
            "SELECT RubRec_Rcd FROM RubRec WHERE RubRec_RcdOU = ?1 AND RubRec_DtRub BETWEEN '2026-01-01' AND "
            "'2026-12-31' ORDER BY RubRec_RcdOU, RubRec_DtRub");
        day_ = Prepare("SELECT RubD_Nmr FROM RubD2, RubRec WHERE RubD_Rcd = RubRec_DRcd AND RubRec_Rcd = ?1");
        if (reads == RawReads::kRows) {
            values_.fill(Prepare(
                "SELECT RubRec_Rcd, RubRec_DRcd, RubRec_DcTpNum, RubRec_DcRcd, RubRec_DtRub, RubRec_RcdOU, "
                "RubRec_OpRcd, RubRec_DcCd, RubRec_KAgNm, RubRec_Grp, RubRec_DcDate, RubRec_DcSm, RubRec_KAgRcd, "
                "RubRec_KAgEg, RubRec_CellX, RubRec_CellY, RubRec_Predm, RubRec_Other, RubRec_Vc, RubRec_DtD, "
                "RubRec_DtDBg, RubRec_GrpHd, RubRec_FlgCls, RubRec_Err, RubRec_CdDoc, RubRec_RcdTo FROM RubRec WHERE "
                "RubRec_Rcd = ?1"));
            return;
        }
        const char* columns[] = {"RubRec_KAgRcd", "RubRec_DcCd",  "RubRec_DcDate", "RubRec_DcSm", "RubRec_DcTpNum",
                                 "RubRec_DcRcd",  "RubRec_DtRub", "RubRec_Other",  "RubRec_Predm"};
        for (size_t i = 0; i < values_.size(); ++i)
            values_[i] = Prepare(std::string("SELECT ") + columns[i] + " FROM RubRec WHERE RubRec_Rcd = ?1");
    }
    ~ThroughSqlite() {
        for (sqlite3_stmt* statement : prepared_) sqlite3_finalize(statement);
    }
    ThroughSqlite(const ThroughSqlite&) = delete;
    ThroughSqlite& operator=(const ThroughSqlite&) = delete;

    // Answers the values read.
    int64_t Walk() {
        int64_t read = 0;
        sqlite3_bind_int(walk_, 1, kOrgUnit);
        while (sqlite3_step(walk_) == SQLITE_ROW) {
            const int commitment = sqlite3_column_int(walk_, 0);
            for (sqlite3_stmt* value : values_) read += Read(value, commitment);
            read += Read(day_, commitment);
        }
        sqlite3_reset(walk_);
        return read;
    }

private:
    // The first row's numbers into their fields, its texts copied into theirs; 1 when found.
    int Read(sqlite3_stmt* statement, int commitment) {
        sqlite3_bind_int(statement, 1, commitment);
        const bool found = sqlite3_step(statement) == SQLITE_ROW;
        for (int c = 0; found && c < sqlite3_column_count(statement); ++c) {
            switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER:
                    numbers_[c] = sqlite3_column_int64(statement, c);
                    break;
                case SQLITE_FLOAT:
                    numbers_[c] = static_cast<int64_t>(sqlite3_column_double(statement, c) * 1000000);
                    break;
                case SQLITE_TEXT: {
                    const auto size = std::min<size_t>(sqlite3_column_bytes(statement, c), kTextBytes - 1);
                    std::memcpy(texts_[c].data(), sqlite3_column_text(statement, c), size);
                    texts_[c][size] = '\0';
                    break;
                }
                default:
                    numbers_[c] = 0;
            }
        }
        sqlite3_reset(statement);
        return found ? 1 : 0;
    }

    sqlite3_stmt* Prepare(const std::string& text) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        prepared_.push_back(statement);
        return statement;
    }

    static constexpr size_t kColumns = 26;
    static constexpr size_t kTextBytes = 401;
    sqlite3* db_;
    std::vector<sqlite3_stmt*> prepared_;
    sqlite3_stmt* walk_ = nullptr;
    sqlite3_stmt* day_ = nullptr;
    std::array<sqlite3_stmt*, 9> values_{};
    std::array<int64_t, kColumns> numbers_{};
    std::array<std::array<char, kTextBytes>, kColumns> texts_{};
};

}  // namespace
}  // namespace velta::bench

int main() {
    using namespace velta::bench;
    try {
        World world;
        constexpr int64_t kCommitments = 10'000;
        world.Fill(kCommitments);
        ThroughProcedures procedures(*world.host);
        Expect(procedures.Walk() != 0, "the procedures' walk read nothing");
        PrintHeader("procs ms");
        const struct {
            const char* name;
            RawReads reads;
        } cases[] = {{"report walk", RawReads::kRows}, {"column reads", RawReads::kColumns}};
        for (const auto& c : cases) {
            ThroughSqlite raw(world.connection->Handle(), c.reads);
            Expect(raw.Walk() == kCommitments * 10, "the raw walk read the wrong number of values");
            PrintResult(c.name, kCommitments, "holds",
                        RunPairs({nullptr, [&] { procedures.Walk(); }}, {nullptr, [&] { raw.Walk(); }}, kPairs));
        }
        ThroughSqlite rows(world.connection->Handle(), RawReads::kRows);
        ThroughSqlite columns(world.connection->Handle(), RawReads::kColumns);
        PrintHeader("row ms");
        PrintResult("raw row/column", kCommitments, "holds",
                    RunPairs({nullptr, [&] { rows.Walk(); }}, {nullptr, [&] { columns.Walk(); }}, kPairs));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
