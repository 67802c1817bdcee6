// Rewritten statements run on SQLite and do what they did on the original server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "memory_database.h"
#include "sql/rewrite.h"
#include "sql/statement_runner.h"

namespace velta::sql {
namespace {

using ::testing::ElementsAre;
using testing::ParameterBinder;
using Rows = std::vector<std::vector<std::string>>;

// Binds :Name parameters from a map; a parameter without a value is an error.
ParameterBinder Parameters(std::map<std::string, std::variant<std::int64_t, std::string>> values) {
    // The map is moved into the closure, so the binder owns its values and can be called after
    // Parameters has returned.
    return [values = std::move(values)](sqlite3_stmt* statement) -> std::string {
        // SQLite numbers parameters from 1. The loop walks the statement's parameters, not the
        // map, so a map entry the statement doesn't use goes unnoticed.
        for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
            const std::string name = sqlite3_bind_parameter_name(statement, i);
            // SQLite gives the name with its prefix, so the map's keys need the colon too:
            // ":pNetCd", not "pNetCd".
            const auto found = values.find(name);
            if (found == values.end()) return "no value for " + name;
            if (const auto* text = std::get_if<std::string>(&found->second)) {
                // SQLITE_TRANSIENT makes SQLite take its own copy, so the bound text doesn't
                // depend on how long the closure lives.
                sqlite3_bind_text(statement, i, text->c_str(), -1, SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(statement, i, std::get<std::int64_t>(found->second));
            }
        }
        // An empty string means that every parameter was bound; any other text is the error.
        return {};
    };
}

class RewriteSemanticsTest : public ::testing::Test {
protected:
    // A fatal assertion returns only from this helper, so a test body that calls it goes on after
    // a failed schema and may report further failures.
    void Schema(const std::string& sql) { ASSERT_EQ(db_.Exec(sql), ""); }

    // Rows of a statement written for the original server.
    Rows Query(const std::string& mssql, const ParameterBinder& bind = testing::MemoryDatabase::NoParameters) {
        // Query takes exactly one rewritten statement. A refusal, or a batch of several, comes
        // back as one row starting with "rewrite: ", so the matcher of the calling test fails and
        // prints the reason.
        const RewriteResult rewrite = Rewrite(mssql);
        if (!rewrite.ok() || rewrite.statements.size() != 1) return {{"rewrite: " + rewrite.error}};
        return db_.Rows(rewrite.statements.front(), bind);
    }

    // Runs a statement written for the original server that changes rows; the error text or empty.
    std::string Run(const std::string& mssql, const ParameterBinder& bind = testing::MemoryDatabase::NoParameters) {
        // The result of Rewrite goes on unchecked, because RunStatements itself turns a refused
        // rewrite into error text. The runner and the binder callback must share one connection,
        // hence the same handle twice.
        return RunStatements(db_.handle(), Rewrite(mssql), testing::RunOnce(db_.handle(), bind));
    }

    // GoogleTest builds a new fixture object for each test, so no table or open transaction passes
    // from one test to the next.
    testing::MemoryDatabase db_;
};

TEST_F(RewriteSemanticsTest, TopTakesTheFirstRowsOfTheOrderBy) {
    // The rows go in as 2, 3, 1, so a limit applied without the ORDER BY would start with 'B' and
    // not with the expected 'A'.
    Schema(
        "CREATE TABLE Dalpin(bookmark INTEGER PRIMARY KEY, Dalpin_Rcd INT, Dalpin_EDR TEXT);"
        "INSERT INTO Dalpin(Dalpin_Rcd, Dalpin_EDR) VALUES (2, 'B'), (3, 'C'), (1, 'A');"
        "CREATE TABLE KshOrg(KshOrg_KPOL INT, KshOrg_EDRPOU TEXT);"
        "INSERT INTO KshOrg VALUES (10, 'A'), (20, 'B'), (30, 'C');");
    EXPECT_THAT(Query("SELECT TOP(1) Dalpin_EDR FROM Dalpin ORDER BY Dalpin_Rcd"), ElementsAre(ElementsAre("A")));
    EXPECT_THAT(Query("SELECT TOP 2 Dalpin_EDR FROM Dalpin ORDER BY Dalpin_Rcd DESC"),
                ElementsAre(ElementsAre("C"), ElementsAre("B")));
    // The limit has to stay inside the subquery: the highest Dalpin_Rcd is 3, its text is 'C', and
    // 'C' belongs to 30.
    EXPECT_THAT(Query("select KshOrg_KPOL from KshOrg where KshOrg_EDRPOU = (SELECT TOP(1) Dalpin_EDR "
                      "FROM Dalpin ORDER BY Dalpin_Rcd DESC)"),
                ElementsAre(ElementsAre("30")));
    // Each member keeps its own limit; the ORDER BY sorts the compound.
    EXPECT_THAT(Query("SELECT TOP 1 Dalpin_EDR FROM Dalpin WHERE Dalpin_Rcd = 3 "
                      "UNION ALL SELECT TOP 2 Dalpin_EDR FROM Dalpin WHERE Dalpin_Rcd < 3 ORDER BY 1"),
                ElementsAre(ElementsAre("A"), ElementsAre("B"), ElementsAre("C")));
}

// Adds a target table with two rows and an empty source. Each test fills Src first, and its keys
// decide which branch of the MERGE a row takes.
class MergeTest : public RewriteSemanticsTest {
protected:
    void SetUp() override {
        Schema(
            "CREATE TABLE RubFKEK(bookmark INTEGER PRIMARY KEY, RubFKEK_KEKRcd INT UNIQUE, "
            "RubFKEK_Sm REAL NOT NULL);"
            "INSERT INTO RubFKEK(RubFKEK_KEKRcd, RubFKEK_Sm) VALUES (1, 10), (2, 20);"
            "CREATE TABLE Src(KEKRcd INT, Sm REAL);");
    }

    // Reads the target in plain SQLite SQL, past the rewriter, so a rewriting error can't hide in
    // the check. The column is REAL, so 10 is read back as "10.0".
    Rows Target() { return db_.Rows("SELECT RubFKEK_KEKRcd, RubFKEK_Sm FROM RubFKEK ORDER BY 1"); }

    static constexpr const char* kMerge =
        "MERGE INTO RubFKEK f USING (SELECT KEKRcd, Sm FROM Src) s ON (f.RubFKEK_KEKRcd = s.KEKRcd) "
        "WHEN MATCHED THEN UPDATE SET f.RubFKEK_Sm = s.Sm "
        "WHEN NOT MATCHED THEN INSERT (RubFKEK_KEKRcd, RubFKEK_Sm) VALUES (s.KEKRcd, s.Sm);";
};

TEST_F(MergeTest, UpdatesMatchedAndInsertsUnmatchedRowsInOneSavepoint) {
    Schema("INSERT INTO Src VALUES (2, 25), (3, 30)");
    EXPECT_TRUE(Rewrite(kMerge).inSavepoint);
    // Key 2 is in both tables and goes from 20 to 25, key 3 is only in the source and is inserted
    // with 30, and key 1 has no source row and keeps 10.
    ASSERT_EQ(Run(kMerge), "");
    EXPECT_THAT(Target(), ElementsAre(ElementsAre("1", "10.0"), ElementsAre("2", "25.0"), ElementsAre("3", "30.0")));
}

TEST_F(MergeTest, AFailingInsertUndoesTheUpdate) {
    // Key 2 could be updated to 25, but the NULL for key 3 breaks the NOT NULL column. The target
    // must then show 20 again, which proves that the two halves of the MERGE stand or fall
    // together.
    Schema("INSERT INTO Src VALUES (2, 25), (3, NULL)");
    EXPECT_EQ(Run(kMerge), "NOT NULL constraint failed: RubFKEK.RubFKEK_Sm");
    EXPECT_THAT(Target(), ElementsAre(ElementsAre("1", "10.0"), ElementsAre("2", "20.0")));
    // SQLite reports 1 here only outside any transaction. A savepoint opened on its own starts
    // one, so 0 would mean that the failed run left it open.
    EXPECT_EQ(sqlite3_get_autocommit(db_.handle()), 1) << "the savepoint is closed";
}

TEST_F(RewriteSemanticsTest, OpenDateEscapeAndLiteralMatchTheStoredOpenDate) {
    Schema(
        "CREATE TABLE KshOrg(KshOrg_Rcd INT, KshOrg_KPOL INT, KshOrg_DtEnd TEXT);"
        "INSERT INTO KshOrg VALUES (1, 7, '1876-12-31'), (2, 7, '2024-05-01'), (3, 7, '2023-01-01');");
    // The integer is spelled std::int64_t so that it matches that alternative of the variant
    // exactly. The date is bound as text, and year-first text sorts in date order, so >= works on
    // it.
    const ParameterBinder bind = Parameters({{":pNetCd", std::int64_t{7}}, {":prmOrgDt", std::string("2024-01-01")}});
    // Row 1 matches through the escape, row 2 because 2024-05-01 is past the bound date, and row 3
    // ended on 2023-01-01 and drops out.
    EXPECT_THAT(Query("Select KshOrg_Rcd fRcd From KshOrg Where KshOrg_KPOL = :pNetCd And "
                      "(KshOrg_DtEnd = {d '1876-12-31'} Or KshOrg_DtEnd >= :prmOrgDt) ORDER BY 1",
                      bind),
                ElementsAre(ElementsAre("1"), ElementsAre("2")));
    // The column holds text with dashes, so the compact literal has to become '1876-12-31';
    // compared as it stands it would equal no row.
    EXPECT_THAT(Query("Select KshOrg_Rcd From KshOrg Where KshOrg_DtEnd = '18761231'"), ElementsAre(ElementsAre("1")));
}

TEST_F(RewriteSemanticsTest, PlusJoinsStringsAndStillAddsNumbers) {
    Schema(
        "CREATE TABLE DOG(Dog_Rcd INT, Dog_Num TEXT, Dog_DtDog TEXT, Dog_Sm REAL);"
        "INSERT INTO DOG VALUES (5, '12/А', '2024-03-05', 1.5);");
    // SQLite's own + always adds numbers, so the rewrite must tell joins from sums. With a string
    // operand 5 and '12' give "5-12", while the numeric columns still add up: 5 + 1 is 6, 5 + 1.5
    // is 6.5 and 1.5 + 1 is 2.5.
    EXPECT_THAT(Query("select 'Договор №' + Dog_Num + ' от ' + CONVERT(varchar(10), Dog_DtDog, 4) pNm, "
                      "cast(DOG_RCD as varchar(50)) + '-' + Left(Dog_Num, 2), Dog_Rcd + 1, Dog_Rcd + Dog_Sm, "
                      "{fn IFNULL(Dog_Sm, 0)} + 1 from DOG"),
                ElementsAre(ElementsAre("Договор №12/А от 05.03.24", "5-12", "6", "6.5", "2.5")));
}

TEST_F(RewriteSemanticsTest, UpdateFromWithTheTargetInTheJoinUpdatesExactlyTheJoinedRows) {
    Schema(
        "CREATE TABLE RubFKEK(bookmark INTEGER PRIMARY KEY, RubFKEK_RecRcd INT, RubFKEK_KEKRcd INT, "
        "RubFKEK_RKRcd INT);"
        "INSERT INTO RubFKEK(RubFKEK_RecRcd, RubFKEK_KEKRcd, RubFKEK_RKRcd) VALUES "
        "(1, 100, 0), (1, 200, 0), (2, 100, 0), (1, 300, 0);"
        "CREATE TABLE RubKEKV(RubKEK_Rcd INT, RubKEK_RecRcd INT, RubKEK_KEKRcd INT);"
        "INSERT INTO RubKEKV VALUES (11, 1, 100), (12, 1, 200), (21, 2, 100);");
    // Record 1 joins on 100 and 200 and receives 11 and 12. The row of record 2 has a partner, 21,
    // but fails the WHERE, and the row with 300 has no partner at all; both must keep 0.
    ASSERT_EQ(Run("UPDATE RubFKEK SET RubFKEK_RKRcd = RubKEK_Rcd FROM RubFKEK INNER JOIN RubKEKV ON "
                  "RubKEK_RecRcd = RubFKEK_RecRcd AND RubKEK_KEKRcd = RubFKEK_KEKRcd "
                  "WHERE RubKEK_RecRcd = :RubRec_Rcd",
                  Parameters({{":RubRec_Rcd", std::int64_t{1}}})),
              "");
    EXPECT_THAT(db_.Rows("SELECT RubFKEK_RecRcd, RubFKEK_KEKRcd, RubFKEK_RKRcd FROM RubFKEK ORDER BY bookmark"),
                ElementsAre(ElementsAre("1", "100", "11"), ElementsAre("1", "200", "12"), ElementsAre("2", "100", "0"),
                            ElementsAre("1", "300", "0")));
}

TEST_F(RewriteSemanticsTest, UpdateFromALeftJoinOfTheTargetSetsNullForMissingRows) {
    Schema(
        "CREATE TABLE rubfin(bookmark INTEGER PRIMARY KEY, RubFin_PtnRcd INT, RubFin_PtnCd TEXT);"
        "INSERT INTO rubfin(RubFin_PtnRcd, RubFin_PtnCd) VALUES (1, ''), (2, NULL), (1, 'kept');"
        "CREATE TABLE PtnRk(ptn_rcd INT, Ptn_Cd TEXT);"
        "INSERT INTO PtnRk VALUES (1, 'P1');");
    // The first row finds partner 1 and gets 'P1'. The second has no partner, and the LEFT JOIN
    // must still update it, to NULL. The third has a partner but fails the WHERE, so it stays as
    // it was. The comment before the joined table's name must not upset the rewrite.
    ASSERT_EQ(Run("UPDATE rubfin SET RubFin_PtnCd = Ptn_Cd FROM rubfin LEFT JOIN /*TABLE*/PtnRk ON "
                  "ptn_rcd = RubFin_PtnRcd WHERE RubFin_PtnCd = '' OR RubFin_PtnCd IS NULL"),
              "");
    EXPECT_THAT(db_.Rows("SELECT RubFin_PtnCd FROM rubfin ORDER BY bookmark"),
                ElementsAre(ElementsAre("P1"), ElementsAre("NULL"), ElementsAre("kept")));
}

TEST_F(RewriteSemanticsTest, DeleteFromWithAJoinDeletesExactlyTheJoinedRows) {
    Schema(
        "CREATE TABLE RfoGrp(bookmark INTEGER PRIMARY KEY, RfoGrp_FinRcd INT);"
        "INSERT INTO RfoGrp(RfoGrp_FinRcd) VALUES (1), (2), (3);"
        "CREATE TABLE RubFin(RubFin_Rcd INT, RubFin_RecRcd INT);"
        "INSERT INTO RubFin VALUES (1, 9), (2, 8), (3, 9);");
    // The target is named by its alias. Rows 1 and 3 join to record 9 and go; row 2 joins to
    // record 8 and stays.
    ASSERT_EQ(Run("DELETE a FROM RfoGrp a INNER JOIN RubFin f ON f.RubFin_Rcd = a.RfoGrp_FinRcd "
                  "WHERE f.RubFin_RecRcd = 9"),
              "");
    EXPECT_THAT(db_.Rows("SELECT RfoGrp_FinRcd FROM RfoGrp"), ElementsAre(ElementsAre("2")));
}

TEST_F(RewriteSemanticsTest, ComparisonsAndLikeIgnoreCaseAndTrailingBlanks) {
    // The collation belongs to the column, so the comparisons below need no COLLATE of their own.
    Schema(
        "CREATE TABLE SOu(Ou_Rcd INT, Ou_Nm TEXT COLLATE VNOCASE);"
        "INSERT INTO SOu VALUES (1, 'Київ '), (2, 'Київська область'), (3, 'Львів'), (4, 'KYIV');");
    EXPECT_THAT(Query("select Ou_Rcd from SOu where Ou_Nm = 'КИЇВ'"), ElementsAre(ElementsAre("1")));
    // The pattern finds both 'Київ ' and 'Київська область', though its case differs from theirs.
    EXPECT_THAT(Query("select Ou_Rcd from SOu where Ou_Nm like 'київ%' order by 1"),
                ElementsAre(ElementsAre("1"), ElementsAre("2")));
    EXPECT_THAT(Query("select Ou_Rcd from SOu where Ou_Nm = 'kyiv  '"), ElementsAre(ElementsAre("4")));
    // IN compares with the collation of its left side. Both list entries equal 'Львів', and the
    // row still comes back once.
    EXPECT_THAT(Query("select Ou_Rcd from SOu where Ou_Nm in ('ЛЬВІВ', 'львів ')"), ElementsAre(ElementsAre("3")));
}

TEST_F(RewriteSemanticsTest, ABatchRunsAllOrNothing) {
    Schema(
        "CREATE TABLE Bdj(Bdj_Rcd INT);"
        "CREATE TABLE BdjAcc(BdjAcc_BdjRcd INT NOT NULL);"
        "INSERT INTO Bdj VALUES (4), (5); INSERT INTO BdjAcc VALUES (4), (5);");
    // The delete succeeds before the update breaks NOT NULL. The count of 2 afterwards shows that
    // the delete was undone as well.
    EXPECT_EQ(Run("delete from Bdj where Bdj_Rcd in ( 4 ); update BdjAcc set BdjAcc_BdjRcd = NULL;"),
              "NOT NULL constraint failed: BdjAcc.BdjAcc_BdjRcd");
    EXPECT_THAT(db_.Rows("SELECT count(*) FROM Bdj"), ElementsAre(ElementsAre("2")));
    // On the original server BEGIN and END only group statements, while in SQLite they open and
    // commit a transaction. The rewritten batch has to run to its end and leave one row in each
    // table.
    ASSERT_EQ(Run("BEGIN delete from Bdj where Bdj_Rcd in ( 4 ); delete from BdjAcc where BdjAcc_BdjRcd in ( "
                  "4 ); END"),
              "");
    EXPECT_THAT(db_.Rows("SELECT (SELECT count(*) FROM Bdj) || '/' || (SELECT count(*) FROM BdjAcc)"),
                ElementsAre(ElementsAre("1/1")));
}

TEST_F(RewriteSemanticsTest, TemporaryTablesLiveInTheConnection) {
    Schema("CREATE TABLE x(a INT); INSERT INTO x VALUES (1), (2);");
    // The table is made, read and dropped by three separate calls, so it must outlast the
    // statement that created it.
    ASSERT_EQ(Run("SELECT a INTO #t FROM x WHERE a > 1"), "");
    EXPECT_THAT(Query("SELECT #t.a FROM #t"), ElementsAre(ElementsAre("2")));
    ASSERT_EQ(Run("DROP TABLE #t"), "");
}

TEST_F(RewriteSemanticsTest, IsNumericPicksTheNumericNumbers) {
    Schema("CREATE TABLE BDJ(Bdj_Nmr TEXT); INSERT INTO BDJ VALUES ('7'), ('A-1'), ('12'), ('1,5'), ('+');");
    // Only '7' and '12' pass the filters. The cast matters for MAX: as text '7' would be the
    // larger, as numbers 12 is, and adding 1 gives 13.
    EXPECT_THAT(Query(" SELECT (MAX(cast(Bdj_Nmr as numeric))+1) BDJ_NMR FROM BDJ  WHERE ISNUMERIC(BDJ_NMR)=1 "
                      "AND BDJ_NMR<>'+' AND BDJ_NMR<>'-'  AND BDJ_NMR not like '%,%' and {fn LENGTH(BDJ_NMR)}<19 "),
                ElementsAre(ElementsAre("13")));
}

TEST_F(RewriteSemanticsTest, RunStatementsRefusesWhatIsNotAStatement) {
    // Three sources of error text reach the caller: a construct the rewriter refuses, a procedure
    // call that belongs elsewhere, and SQLite's own message, passed on unchanged.
    EXPECT_EQ(Run("SELECT TOP 10 PERCENT a FROM t"), "TOP ... PERCENT cannot be rewritten");
    EXPECT_EQ(Run("{call spKshOrgRemove( :pOrgRcd )}"), "{call spKshOrgRemove} runs through ServerProcedures");
    EXPECT_EQ(Run("delete from missing"), "no such table: missing");
}

}  // namespace
}  // namespace velta::sql
