// FILL_OBR_ACCPLTCNT over 5,000 counterparties and 500,000 movements (100 each over 2026,
// shipments and payments, national currency) beside the same rows of TempDocS computed by the
// statements a skilled SQLite user would write: the movements' opening balances and turnovers
// grouped by counterparty, joined to the counterparties and inserted into the table, in one transaction with the delete
// of the station's old rows. The two sides' rows are checked to be the same, then timed in alternating pairs; the
// procedure runs inside one call into a module, as a script runs it. Prints the median times and the median of the
// pairs' ratios procedure/raw.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_host.h"
#include "bench_journal_exports.h"
#include "bench_options.h"
#include "core/module_call.h"
#include "paired_runs.h"
#include "storage/schema_files.h"
#include "values/dates.h"

namespace velta::bench {
namespace {

namespace bench_journal = decl::bench_journal;

constexpr int kPairs = 3;
constexpr int64_t kCounterparties = 5'000;
constexpr int64_t kMovementsEach = 100;
constexpr int kJournalRows = 71;  // TDocS_TypHdr of the journal's rows
constexpr char kNational = 1;

struct World : BenchHost {
    World() : BenchHost("velta-jbench", "bench-modules") {
        host->systemInfo().nationalCurrency = kNational;
        storage::CreateSchemaTables(*connection, host->config().resourceDir / "schema");
        connection->Execute(
            "INSERT INTO AccPeriod (Prd_Kind, Prd_Dat) VALUES (6, '2026-01-01');"
            "INSERT INTO SVal (Val_Cd, Val_Mn) VALUES (1, 2);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kCounterparties) +
            ") INSERT INTO PtnRk (Ptn_Rcd, Ptn_Cd, Ptn_NmSh, Ptn_CdSrt) SELECT i, 'К' || i, 'Контрагент ' || i,"
            " printf('%06d', i) FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kCounterparties * kMovementsEach - 1) +
            ") INSERT INTO AccPlt (AccPlt_RcdCnt, AccPlt_Dat, AccPlt_Mov, AccPlt_VarDoc, AccPlt_Sm, AccPlt_Val,"
            " AccPlt_ValCur, AccPlt_Type, AccPlt_CdDoc, AccPlt_CdSte) SELECT i % " +
            std::to_string(kCounterparties) +
            " + 1, date('2026-01-01', '+' || (i % 360) || ' days'), i % 2, i % 2,"
            " 10 + i % 97, 1, 1, 1, 1, 1 FROM n");
        Load("BenchJournal");
    }

    // The journal's rows of TempDocS in their order, one text each, sums to the cent.
    std::vector<std::string> Rows() {
        storage::Statement rows = connection->Prepare(
            "SELECT TDocS_Station, TDocS_Rcd, TDocS_FldStr1, TDocS_FldStr2, TDocS_UserSum1, TDocS_UserSum2,"
            " TDocS_UserSum3, TDocS_UserSum4 FROM TempDocS WHERE TDocS_TypHdr = ?1 ORDER BY bookmark");
        rows.Bind(1, int64_t{kJournalRows});
        std::vector<std::string> texts;
        while (rows.Step()) {
            std::string text = std::to_string(rows.ColumnInt(0)) + " " + std::to_string(rows.ColumnInt(1));
            for (int c = 2; c < 4; ++c) text += " " + std::get<std::string>(rows.Column(c));
            for (int c = 4; c < 8; ++c) {
                char sum[32];
                std::snprintf(sum, sizeof sum, " %.2f", sqlite3_column_double(rows.Handle(), c));
                text += sum;
            }
            texts.push_back(std::move(text));
        }
        return texts;
    }
};

// The reference: the journal's rows for the national currency, in the journal's order.
class ByStatements {
public:
    ByStatements(storage::Connection& connection, uint32_t station, const char* start, const char* end,
                 const char* firstPeriod)
        : connection_(connection) {
        clear_ = Prepare("DELETE FROM TempDocS WHERE TDocS_Station = ?1 AND TDocS_TypHdr = ?2");
        sqlite3_bind_int64(clear_, 1, station);
        sqlite3_bind_int(clear_, 2, kJournalRows);
        insert_ = Prepare(
            "INSERT INTO TempDocS (TDocS_Station, TDocS_TypHdr, TDocS_Rcd, TDocS_FldStr1, TDocS_FldStr2,"
            " TDocS_UserSum1, TDocS_UserSum2, TDocS_UserSum3, TDocS_UserSum4)"
            " SELECT ?1, ?2, P.Ptn_Rcd, P.Ptn_Cd, P.Ptn_NmSh, S.opening, S.incoming, S.outgoing,"
            " S.opening + S.outgoing - S.incoming"
            " FROM (SELECT A.AccPlt_RcdCnt counterparty,"
            " TOTAL(CASE WHEN A.AccPlt_Dat < ?3 THEN CASE A.AccPlt_Mov WHEN 1 THEN A.AccPlt_Sm"
            " ELSE -A.AccPlt_Sm END END) opening,"
            " TOTAL(CASE WHEN A.AccPlt_Dat >= ?3 AND A.AccPlt_Mov = 0 THEN A.AccPlt_Sm END) incoming,"
            " TOTAL(CASE WHEN A.AccPlt_Dat >= ?3 AND A.AccPlt_Mov = 1 THEN A.AccPlt_Sm END) outgoing"
            " FROM AccPlt A WHERE A.AccPlt_IgnStt = 0 AND A.AccPlt_PrmAcc = 0 AND A.AccPlt_Val = ?6"
            " AND A.AccPlt_Dat <= ?4 AND (A.AccPlt_Type IN (3, 4, 12) OR A.AccPlt_Dat >= ?5)"
            " GROUP BY A.AccPlt_RcdCnt) S JOIN PtnRk P ON P.Ptn_Rcd = S.counterparty"
            " WHERE P.Ptn_Del = 0 AND P.Ptn_Flg % 2 = 1 AND (S.opening <> 0 OR S.incoming <> 0 OR S.outgoing <> 0)"
            " ORDER BY P.Ptn_CdSrt");
        sqlite3_bind_int64(insert_, 1, station);
        sqlite3_bind_int(insert_, 2, kJournalRows);
        for (const auto& [index, date] : {std::pair{3, start}, {4, end}, {5, firstPeriod}})
            sqlite3_bind_text(insert_, index, date, -1, SQLITE_STATIC);
        sqlite3_bind_int(insert_, 6, kNational);
    }
    ~ByStatements() {
        sqlite3_finalize(clear_);
        sqlite3_finalize(insert_);
    }
    ByStatements(const ByStatements&) = delete;
    ByStatements& operator=(const ByStatements&) = delete;

    void Run() {
        connection_.Execute("BEGIN IMMEDIATE");
        for (sqlite3_stmt* statement : {clear_, insert_}) {
            Expect(sqlite3_step(statement) == SQLITE_DONE, "a statement of the reference failed");
            sqlite3_reset(statement);
        }
        connection_.Execute("COMMIT");
    }

private:
    sqlite3_stmt* Prepare(const char* text) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(connection_.Handle(), text, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(connection_.Handle()));
        return statement;
    }

    storage::Connection& connection_;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

}  // namespace
}  // namespace velta::bench

int main() {
    using namespace velta::bench;
    try {
        World world;
        const uint16_t start = velta::values::MakeDate(1, 7, 2026);
        const uint16_t end = velta::values::MakeDate(31, 12, 2026);
        auto* fill = Procedure<bench_journal::f_FillObrAccPltCnt_>(*world.host);
        // Inside one call into a module, as a script runs it.
        const auto procedure = [&] {
            velta::host::ModuleCall call(*world.host);
            fill(start, end, &kNational, 0);
        };
        procedure();
        const std::vector<std::string> filled = world.Rows();
        Expect(static_cast<int64_t>(filled.size()) == kCounterparties, "not every counterparty reached TempDocS");
        const auto station = static_cast<uint32_t>(std::stoul(filled.front()));
        ByStatements reference(*world.connection, station, "2026-07-01", "2026-12-31", "2026-01-01");
        reference.Run();
        Expect(world.Rows() == filled, "the reference's rows differ from FILL_OBR_ACCPLTCNT's");
        PrintHeader("proc ms");
        PrintResult("FILL_OBR_ACCPLTCNT", kCounterparties, "default",
                    RunPairs({nullptr, procedure}, {nullptr, [&] { reference.Run(); }}, kPairs));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
