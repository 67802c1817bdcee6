// A year's closing through Gostrel beside the same deletes run with raw SQLite prepared statements
// on the same connection, a transaction per register day, timed in alternating pairs. The year:
// 365 register days holding 10^4 legal commitments, each with two KEKV lines, its analytics and a
// financial obligation with two KEKV lines, a payment group with an item and a share, and its
// analytics. Prints the median times and the median of the pairs' ratios closer/raw.
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench_host.h"
#include "bench_options.h"
#include "mirago/closing_host.h"
#include "paired_runs.h"
#include "raw_sqlite.h"
#include "storage/schema_files.h"
#include "values/dates.h"

namespace velta::bench {
namespace {

constexpr int kPairs = 5;
constexpr int64_t kCommitments = 10'000;

// The database both sides work on. A closing empties the tables it measures, so Fill has to run
// again before each closing, whichever side does it.
struct World : BenchHost {
    World() : BenchHost("velta-cbench", "modules") {
        storage::CreateSchemaTables(*connection, host->config().resourceDir / "schema");
        Load("Gostrel");  // kept loaded: its tables stay open between the runs
    }

    void Fill() {
        // A WITH clause belongs to a single statement, so this prefix is repeated before each
        // INSERT that counts through the commitments.
        const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                              std::to_string(kCommitments) + ") ";
        // Commitment i falls on day 1 + i % 365: number 364 lands on day 365, number 365 on day 1.
        // Over 10^4 commitments, days 2 to 146 get 28 each and the others 27. Day 365 is
        // 2026-12-31, so a closing up to that date covers every row.
        connection->Execute(
            "DELETE FROM RubD2; DELETE FROM RubRec; DELETE FROM RubKEKV; DELETE FROM RubFin; DELETE FROM RubFKEK;"
            "DELETE FROM RfoGrp; DELETE FROM RfoGrpI; DELETE FROM RfoGrpISh; DELETE FROM FinAnl;"
            "WITH RECURSIVE d(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM d WHERE i < 365) INSERT INTO RubD2"
            " (RubD_Rcd, RubD_OuRcd, RubD_Year, RubD_Date, RubD_Nmr) SELECT i, 5, 2026,"
            " date('2026-01-01', '+' || (i - 1) || ' days'), 1 FROM d;" +
            n + "INSERT INTO RubRec (RubRec_Rcd, RubRec_DRcd) SELECT i, 1 + i % 365 FROM n;" + n +
            "INSERT INTO RubKEKV (RubKEK_Rcd, RubKEK_RecRcd, RubKEK_KEKRcd) SELECT 2 * i, i, 40 FROM n UNION ALL"
            " SELECT 2 * i + 1, i, 41 FROM n;" +
            n + "INSERT INTO RubFin (RubFin_Rcd, RubFin_RecRcd) SELECT i, i FROM n;" + n +
            "INSERT INTO RubFKEK (RubFKEK_Rcd, RubFKEK_FinRcd, RubFKEK_KEKRcd) SELECT 2 * i, i, 40 FROM n UNION ALL"
            " SELECT 2 * i + 1, i, 41 FROM n;" +
            n + "INSERT INTO RfoGrp (RfoGrp_Rcd, RfoGrp_FinRcd, RfoGrp_BnkRcd) SELECT i, i, 1 FROM n;" + n +
            "INSERT INTO RfoGrpI (RfoGrp_Rcd, RfoGrpI_RfoRcd) SELECT i, i FROM n;" + n +
            "INSERT INTO RfoGrpISh (RfoGrp_Rcd, RfoGrpISh_KEKRcd) SELECT i, 40 FROM n;" + n +
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm) SELECT 35, i, 7, 1.5 FROM n"
            " UNION ALL SELECT 311, i, 7, 1.5 FROM n");
    }
    // The table name is joined into the text because SQL cannot bind an identifier as a parameter.
    // COUNT(*) yields one integer row even for an empty table.
    int64_t Count(const char* table) {
        storage::Statement statement = connection->Prepare(std::string("SELECT COUNT(*) FROM ") + table);
        statement.Step();
        return std::get<int64_t>(statement.Column(0));
    }
};

// The raw side: the days up to the date by record number, each deleted with what depends on it in
// a transaction of its own, then the groups whose obligation is gone.
class ThroughSqlite {
public:
    explicit ThroughSqlite(sqlite3* db) : db_(db) {
        // Dates are stored as year-month-day text, so comparing them as strings orders them as
        // dates.
        days_ = Prepare("SELECT RubD_Rcd FROM RubD2 WHERE RubD_Date <= ?1 ORDER BY RubD_Rcd");
        commitments_ = Prepare("SELECT RubRec_Rcd FROM RubRec WHERE RubRec_DRcd = ?1");
        obligations_ = Prepare("SELECT RubFin_Rcd FROM RubFin WHERE RubFin_RecRcd = ?1");
        groups_ = Prepare("SELECT RfoGrp_Rcd FROM RfoGrp WHERE RfoGrp_FinRcd = ?1");
        commitmentLines_ = Prepare("DELETE FROM RubKEKV WHERE RubKEK_RecRcd = ?1");
        // Commitments and obligations share numbers here, so the document code in ?2 tells their
        // analytics apart: 35 for a commitment, 311 for an obligation.
        analytics_ = Prepare("DELETE FROM FinAnl WHERE FinAnl_DocRcd = ?1 AND FinAnl_CdDoc = ?2");
        obligationLines_ = Prepare("DELETE FROM RubFKEK WHERE RubFKEK_FinRcd = ?1");
        groupItems_ = Prepare("DELETE FROM RfoGrpI WHERE RfoGrp_Rcd = ?1 AND RfoGrpI_RfoRcd = ?2");
        groupShares_ = Prepare("DELETE FROM RfoGrpISh WHERE RfoGrp_Rcd = ?1");
        groupsOf_ = Prepare("DELETE FROM RfoGrp WHERE RfoGrp_FinRcd = ?1");
        obligationsOf_ = Prepare("DELETE FROM RubFin WHERE RubFin_RecRcd = ?1");
        commitmentsOf_ = Prepare("DELETE FROM RubRec WHERE RubRec_DRcd = ?1");
        day_ = Prepare("DELETE FROM RubD2 WHERE RubD_Rcd = ?1");
        begin_ = Prepare("BEGIN IMMEDIATE");
        commit_ = Prepare("COMMIT");
    }
    ~ThroughSqlite() {
        for (sqlite3_stmt* statement : prepared_) sqlite3_finalize(statement);
    }
    ThroughSqlite(const ThroughSqlite&) = delete;
    ThroughSqlite& operator=(const ThroughSqlite&) = delete;

    // Takes the date in the year-month-day form the table stores. Each day goes from the leaves
    // up: what hangs on its commitments, the commitments, then the day itself.
    void Close(const std::string& date) {
        sqlite3_bind_text(days_, 1, date.c_str(), -1, SQLITE_TRANSIENT);
        // Rows collects the whole list and resets the query first, so no read of RubD2 is still
        // open while the loop deletes from it and commits.
        for (int day : Rows(days_)) {
            Run(begin_);
            sqlite3_bind_int(commitments_, 1, day);
            for (int commitment : Rows(commitments_)) DeleteCommitment(commitment);
            Run(commitmentsOf_, day);
            Run(day_, day);
            Run(commit_);
        }
        // Items and shares go before the groups because their subqueries find the orphans through
        // RfoGrp. The > 0 condition keeps groups that name no obligation. On the filled year this
        // finds nothing, as DeleteCommitment has already removed each group with its obligation.
        RunSql(db_,
               "BEGIN IMMEDIATE;"
               "delete from RfoGrpI where RfoGrp_Rcd in (select RfoGrp_Rcd from RfoGrp where RfoGrp_FinRcd not in"
               " (select RubFin_Rcd from RubFin) AND RfoGrp_FinRcd>0);"
               "delete from RfoGrpISh where RfoGrp_Rcd in (select RfoGrp_Rcd from RfoGrp where RfoGrp_FinRcd not in"
               " (select RubFin_Rcd from RubFin) AND RfoGrp_FinRcd>0);"
               "delete from rfogrp where rfogrp_finRcd not in (select RubFin_Rcd from RubFin) AND rfogrp_finRcd>0;"
               "COMMIT");
    }

private:
    // Children are looked up through their parent's number, so obligations and groups are read
    // before the rows that lead to them are deleted. Runs inside the day's transaction opened by
    // Close.
    void DeleteCommitment(int commitment) {
        Run(commitmentLines_, commitment);
        Run(analytics_, commitment, 35);
        sqlite3_bind_int(obligations_, 1, commitment);
        for (int obligation : Rows(obligations_)) {
            Run(obligationLines_, obligation);
            sqlite3_bind_int(groups_, 1, obligation);
            for (int group : Rows(groups_)) {
                Run(groupItems_, group, obligation);
                Run(groupShares_, group);
            }
            Run(groupsOf_, obligation);
            Run(analytics_, obligation, 311);
        }
        Run(obligationsOf_, commitment);
    }
    // The caller binds the parameters beforehand. The reset lets the statement be bound again for
    // the next parent.
    std::vector<int> Rows(sqlite3_stmt* statement) {
        std::vector<int> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) rows.push_back(sqlite3_column_int(statement, 0));
        sqlite3_reset(statement);
        return rows;
    }
    // Binds only as many values as the statement has parameters, so BEGIN and COMMIT pass through
    // here too. A delete that matches no row still ends in SQLITE_DONE and is no error.
    void Run(sqlite3_stmt* statement, int first = 0, int second = 0) {
        if (sqlite3_bind_parameter_count(statement) >= 1) sqlite3_bind_int(statement, 1, first);
        if (sqlite3_bind_parameter_count(statement) >= 2) sqlite3_bind_int(statement, 2, second);
        const int answer = sqlite3_step(statement);
        // Reset comes before the check so that a failed statement is not left in mid-execution
        // when the exception leaves.
        sqlite3_reset(statement);
        if (answer != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    sqlite3_stmt* Prepare(const std::string& text) {
        sqlite3_stmt* statement = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused many times.
        if (sqlite3_prepare_v3(db_, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        prepared_.push_back(statement);
        return statement;
    }

    sqlite3* db_;
    // Owns the statements; the named pointers below only refer to them, so finalizing through this
    // list releases each one once.
    std::vector<sqlite3_stmt*> prepared_;
    sqlite3_stmt *days_, *commitments_, *obligations_, *groups_, *commitmentLines_, *analytics_, *obligationLines_,
        *groupItems_, *groupShares_, *groupsOf_, *obligationsOf_, *commitmentsOf_, *day_, *begin_, *commit_;
};

}  // namespace
}  // namespace velta::bench

int main() {
    using namespace velta::bench;
    try {
        World world;
        const uint16_t closingDate = velta::values::MakeDate(31, 12, 2026);
        world.Fill();
        // One untimed closing per side checks that both really empty the tables, since the timed
        // runs below do not look at the result.
        Expect(world.host->closingHost().Run(closingDate) == 1, "the closing did not answer 1");
        Expect(world.Count("RubRec") == 0 && world.Count("RfoGrpI") == 0, "the closing left rows");
        // Declared after world, so its statements are finalized before world is destroyed.
        ThroughSqlite raw(world.connection->Handle());
        world.Fill();
        raw.Close("2026-12-31");
        Expect(world.Count("RubRec") == 0 && world.Count("RfoGrpI") == 0, "the raw closing left rows");
        PrintHeader("closer ms");
        // Each side refills the year as its own preparation, otherwise the second of a pair would
        // find the tables already emptied by the first.
        PrintResult("closing", kCommitments, "holds",
                    RunPairs({[&] { world.Fill(); }, [&] { world.host->closingHost().Run(closingDate); }},
                             {[&] { world.Fill(); }, [&] { raw.Close("2026-12-31"); }}, kPairs));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
