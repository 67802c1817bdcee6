// Each rewrite rule on statements as the modules write them.
#include "sql/rewrite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velta::sql {
namespace {

// One row of the rule table: a text for Rewrite and the SQLite statements that must come out. The
// comparison is by character, so blanks count. Leading and trailing blanks go, while a removed
// comment leaves the blanks on both sides of it, which is why the NolockMarkerAndComments case
// expects two blanks after ppFDCd.
struct RuleCase {
    // Becomes the last part of the test's name, so gtest needs it to be unique in the suite and
    // made of ASCII letters, digits and underscores; a repeated or empty name stops the test
    // program before a test runs.
    std::string rule;
    std::string input;
    // The statements in the order they are to run, without the semicolons that separated them. A
    // MERGE with both branches gives the UPDATE first: an INSERT run before it could add rows that
    // the UPDATE then matches and changes.
    std::vector<std::string> expected;
};

// gtest finds this through argument-dependent lookup when it prints the parameter; without it a
// failing case would show the bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.input; }

class RewriteRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RewriteRuleTest, GivesTheSqliteText) {
    const RuleCase& c = GetParam();
    const RewriteResult result = Rewrite(c.input);
    // Stops here on a refusal, so the report shows the error text and not the mismatches that
    // follow from it.
    ASSERT_TRUE(result.ok()) << result.error;
    // Number, order and text must agree. BeginEndBatch gives two statements, with BEGIN, END and
    // the last semicolon gone; in TemporaryTables a DROP placed before the SELECT would fail
    // although the same texts are present.
    EXPECT_THAT(result.statements, ::testing::ElementsAreArray(c.expected));
    // The flag follows the number of statements, not the kind of input: MergeUpdateOnly gives one
    // statement and needs false, MergeUpdateAndInsert gives two and needs true, and so does Batch
    // with three.
    EXPECT_EQ(result.inSavepoint, c.expected.size() > 1);
    // A procedure call is reported apart from statements, so no text of this table may set it;
    // RewriteCallTest has the texts that do.
    EXPECT_FALSE(result.call.has_value());
}

// Near misses stand beside the plain cases. A plus becomes || in a chain that starts with text:
// 'a' + b - 1 changes, a - b + 'x' does not. TOP n becomes LIMIT n at the end of its own SELECT;
// UNION members are wrapped in subqueries because SQLite takes LIMIT only after the whole
// compound. '18761231' becomes '1876-12-31' beside a comparison but not after a plus. An UPDATE
// that joins its target again computes the new values in a subquery and matches them back by
// rowid.
const RuleCase kRuleCases[] = {
    {"TableMarker",
     "  select  sdoc_nmshort sDC_OsnDocType from finflow inner join /*TABLE*/SDoc on SDoc_Rcd=Flow_CdDoc "
     "where Flow_RcdOu=:Flow_Rcd",
     {"select  sdoc_nmshort sDC_OsnDocType from finflow inner join SDoc on SDoc_Rcd=Flow_CdDoc "
      "where Flow_RcdOu=:Flow_Rcd"}},
    {"SystemSchemaMarker",
     "select UserRole_Rcd From /*SYS_SCHEMA*/usertorole where User_Rcd = :User_Rcd ",
     {"select UserRole_Rcd From usertorole where User_Rcd = :User_Rcd"}},
    {"NolockMarkerAndComments",
     "Select KshKDB_Num as ppFDCd /*sKshDet_KDBCd*/ FROM KshKDB /*NOLOCK*/WHERE KshKDB_Rcd = :fdRcdKDB",
     {"Select KshKDB_Num as ppFDCd  FROM KshKDB WHERE KshKDB_Rcd = :fdRcdKDB"}},
    {"OdbcIfNull",
     "  SELECT {fn IFNULL( Sum(RubFKEK_Sm),0)} sFinRstSmSh FROM RubFKEK WHERE RubFKEK_FinRcd = :RubFin_Rcd",
     {"SELECT IFNULL( Sum(RubFKEK_Sm),0) sFinRstSmSh FROM RubFKEK WHERE RubFKEK_FinRcd = :RubFin_Rcd"}},
    {"OdbcEscapesWithBlanksAndNesting",
     "select LTRIM( { fn IFNULL(j.JR_Cd, '0') } ) as JR_Cd, {fn LTRIM(SprSp_Cd)} c from JR j",
     {"select LTRIM( IFNULL(j.JR_Cd, '0') ) as JR_Cd, LTRIM(SprSp_Cd) c from JR j"}},
    {"OdbcRenamedFunctions",
     "select {fn CONCAT('Фильтр - ', User_Nm)} n from \"User\" where {fn ucase(User_Nm)} = :n "
     "and {fn Mod(User_Rcd + 1, 2)} = 0 and {fn LENGTH(BDJ_NMR)}<19",
     {"select ('Фильтр - ' || User_Nm) n from \"User\" where upper(User_Nm) = :n "
      "and ((User_Rcd + 1) % 2) = 0 and LENGTH(BDJ_NMR)<19"}},
    {"OdbcDate",
     "Select KshOrg_Rcd fRcd From KshOrg Where KshOrg_KPOL = :pNetCd And (KshOrg_DtEnd = {d '1876-12-31'} "
     "Or KSHORG_DTEND ={D '1876-12-31'})",
     {"Select KshOrg_Rcd fRcd From KshOrg Where KshOrg_KPOL = :pNetCd And (KshOrg_DtEnd = '1876-12-31' "
      "Or KSHORG_DTEND ='1876-12-31')"}},
    {"TopInSubquery",
     "select KshOrg_KPOL from KshOrg where KshOrg_EDRPOU = (SELECT TOP(1) Dalpin_EDR FROM Dalpin "
     "WHERE Dalpin_Rcd = :pCdSte ORDER BY Dalpin_Rcd)",
     {"select KshOrg_KPOL from KshOrg where KshOrg_EDRPOU = (SELECT Dalpin_EDR FROM Dalpin "
      "WHERE Dalpin_Rcd = :pCdSte ORDER BY Dalpin_Rcd LIMIT 1)"}},
    {"TopWithoutBracketsAfterDistinct",
     "SELECT DISTINCT TOP 5 Flow_Rcd FROM FinFlow ORDER BY Flow_Rcd DESC",
     {"SELECT DISTINCT Flow_Rcd FROM FinFlow ORDER BY Flow_Rcd DESC LIMIT 5"}},
    {"TopInCompoundMembers",
     "SELECT TOP 1 a FROM t UNION SELECT TOP(2) b FROM u ORDER BY 1",
     {"SELECT * FROM (SELECT a FROM t LIMIT 1) UNION SELECT * FROM (SELECT b FROM u LIMIT 2) ORDER BY 1"}},
    {"Left",
     "select SysKbk_Rcd from SysKbk where Left(SysKbk_Cd, 4) = :pCd",
     {"select SysKbk_Rcd from SysKbk where substr(SysKbk_Cd, 1, 4) = :pCd"}},
    {"PlusOnStrings",
     "select 1 pTyp, Dog_Rcd pRcd, 0 pOwn ,cast(DOG_RCD as varchar(50)) pCd ,'Договор №' + Dog_Num + ' от ' "
     "+ CONVERT(varchar(10), Dog_DtDog, 4) pNm from DOG ",
     {"select 1 pTyp, Dog_Rcd pRcd, 0 pOwn ,cast(DOG_RCD as varchar(50)) pCd ,'Договор №' || Dog_Num || ' от "
      "' "
      "|| convert('varchar(10)', Dog_DtDog, 4) pNm from DOG"}},
    {"PlusOnCastAndLeft",
     "select CAST(Tervane_Year AS varchar(4)) + '-01-01' d, Left(SysKbk_Cd, 4) + SysKbk_Nm n from Tervane, "
     "SysKbk",
     {"select CAST(Tervane_Year AS varchar(4)) || '-01-01' d, substr(SysKbk_Cd, 1, 4) || SysKbk_Nm n "
      "from Tervane, SysKbk"}},
    {"PlusOnNumbersAndUnknownOperandsAdds",
     "update BdjAcc set BdjAcc_Usr=:BdjAccVd_Rcd+BdjAcc_BdjRcd+BdjAcc_Usr ",
     {"update BdjAcc set BdjAcc_Usr=:BdjAccVd_Rcd+BdjAcc_BdjRcd+BdjAcc_Usr"}},
    {"PlusAfterNumericFunctionAdds",
     "Insert into KSHTMPS (KshTmpS_Rcd, KshTmpS_Part) \nValues ({fn ifnull((select max(KshTmpS_Rcd) from "
     "KSHTMPS), 0)} + 1, 20)",
     {"Insert into KSHTMPS (KshTmpS_Rcd, KshTmpS_Part) \nValues (ifnull((select max(KshTmpS_Rcd) from "
      "KSHTMPS), 0) + 1, 20)"}},
    {"PlusKeepsPrecedence",
     "select 'a' + b - 1, a - b + 'x', 'n' + CASE WHEN a = 1 THEN 'y' + b ELSE 'z' END + c from t",
     {"select 'a' || b - 1, a - b + 'x', 'n' || CASE WHEN a = 1 THEN 'y' || b ELSE 'z' END || c from t"}},
    {"IsNull", "select x from t where y = ISNULL(:p, 0)", {"select x from t where y = IFNULL(:p, 0)"}},
    {"ConvertToNumber", "select CONVERT(int, w) from t", {"select convert('int', w) from t"}},
    {"ToDateOfALiteral",
     "select {fn IFNULL(KshOrg_DtEnd, /*dbo*/TO_DATE('18761231','yyyy/mm/dd'))} from KshOrg where "
     "KshOrg_DtBeg > to_date( '2025/03/01' , 'yyyy/mm/dd')",
     {"select IFNULL(KshOrg_DtEnd, date('1876-12-31')) from KshOrg where "
      "KshOrg_DtBeg > date('2025-03-01')"}},
    {"ServerFunctionsStay",
     "update KSHCHANGES set KshChng_KRK = :OrgEdt_KPOL where YEAR(KshChng_Dt) = YEAR(:KshOrgDtBeg) "
     "and GETDATE() BETWEEN SprPdr_DatN AND SprPdr_DatK and ISNUMERIC(BDJ_NMR)=1",
     {"update KSHCHANGES set KshChng_KRK = :OrgEdt_KPOL where YEAR(KshChng_Dt) = YEAR(:KshOrgDtBeg) "
      "and GETDATE() BETWEEN SprPdr_DatN AND SprPdr_DatK and ISNUMERIC(BDJ_NMR)=1"}},
    {"DateLiteralsInComparisons",
     "select SysKbk_Rcd from SysKbk where SysKbk_DatEnd = '18761231' or SysKbk_DatBeg <> '1876/12/31' "
     "or KshOrg_EDRPOU = '12345678' or Note = 'x' + '18761231'",
     {"select SysKbk_Rcd from SysKbk where SysKbk_DatEnd = '1876-12-31' or SysKbk_DatBeg <> '1876-12-31' "
      "or KshOrg_EDRPOU = '12345678' or Note = 'x' || '18761231'"}},
    {"NothingInsideLiterals",
     "select 'a + b /*TABLE*/ {fn x} TOP(1) Left(' + c, \"Left\" from t where x = 'it''s'",
     {"select 'a + b /*TABLE*/ {fn x} TOP(1) Left(' || c, \"Left\" from t where x = 'it''s'"}},
    {"UpdateFromWithTargetInJoin",
     "UPDATE RubFKEK SET RubFKEK_RKRcd = RubKEK_Rcd FROM RubFKEK INNER JOIN RubKEKV ON "
     "RubKEK_RecRcd = RubFKEK_RecRcd AND RubKEK_KEKRcd = RubFKEK_KEKRcd WHERE RubKEK_RecRcd = :RubRec_Rcd",
     {"UPDATE RubFKEK AS velta_target SET RubFKEK_RKRcd = velta_src.velta_value1 FROM (SELECT "
      "RubFKEK.rowid AS velta_rowid, RubKEK_Rcd AS velta_value1 FROM RubFKEK INNER JOIN RubKEKV ON "
      "RubKEK_RecRcd = RubFKEK_RecRcd AND RubKEK_KEKRcd = RubFKEK_KEKRcd WHERE RubKEK_RecRcd = :RubRec_Rcd) "
      "AS velta_src WHERE velta_target.rowid = velta_src.velta_rowid"}},
    {"UpdateFromWithTargetAlias",
     "update t set t.KshTmpD_SumY = d.KshDet_SumY, KshTmpD_Mod = 1 from KshTmpD t inner join KshDet d on "
     "d.KshDet_Rcd = t.KshTmpD_ParRcd",
     {"UPDATE KshTmpD AS velta_target SET KshTmpD_SumY = velta_src.velta_value1, KshTmpD_Mod = "
      "velta_src.velta_value2 FROM (SELECT t.rowid AS velta_rowid, d.KshDet_SumY AS velta_value1, 1 AS "
      "velta_value2 FROM KshTmpD t inner join KshDet d on d.KshDet_Rcd = t.KshTmpD_ParRcd) AS velta_src "
      "WHERE velta_target.rowid = velta_src.velta_rowid"}},
    {"UpdateFromWithoutTargetInJoinStays",
     "update FDocSPay set FDocSPay_Sm = FDocSPay_Sm + s.Sm from (select RfoGrp_ArtRcd Art, RfoGrp_Sm Sm from "
     "RfoGrp) s where FDocSPay_Art = s.Art",
     {"update FDocSPay set FDocSPay_Sm = FDocSPay_Sm + s.Sm from (select RfoGrp_ArtRcd Art, RfoGrp_Sm Sm "
      "from "
      "RfoGrp) s where FDocSPay_Art = s.Art"}},
    {"DeleteFromWithJoin",
     "DELETE a FROM RfoGrp a INNER JOIN RubFin f ON f.RubFin_Rcd = a.RfoGrp_FinRcd WHERE f.RubFin_RecRcd = "
     ":r",
     {"DELETE FROM RfoGrp WHERE rowid IN (SELECT a.rowid FROM RfoGrp a INNER JOIN RubFin f ON "
      "f.RubFin_Rcd = a.RfoGrp_FinRcd WHERE f.RubFin_RecRcd = :r)"}},
    {"DeleteWithoutFrom", "DELETE RfoGrp WHERE RfoGrp_FinRcd = 0", {"DELETE FROM RfoGrp WHERE RfoGrp_FinRcd = 0"}},
    {"MergeUpdateOnly",
     "MERGE INTO rubfin USING (select rubfkek_finrcd, max(RubFKEK_Date) d from rubfkek group by "
     "rubfkek_finrcd) s ON (rubfin_rcd = rubfkek_finrcd) WHEN MATCHED THEN UPDATE SET rubfin_date = s.d;",
     {"UPDATE rubfin SET rubfin_date = s.d FROM (select rubfkek_finrcd, max(RubFKEK_Date) d from rubfkek "
      "group by rubfkek_finrcd) AS s WHERE (rubfin_rcd = rubfkek_finrcd)"}},
    {"MergeUpdateAndInsert",
     "MERGE INTO RubFKEK f USING (SELECT DISTINCT RubKEK_Rcd, RubKEK_RecRcd, RubKEK_KEKRcd FROM RubKEKV) k "
     "ON (f.RubFKEK_RecRcd = k.RubKEK_RecRcd) WHEN MATCHED THEN UPDATE SET f.RubFKEK_RKRcd = k.RubKEK_Rcd "
     "WHEN NOT MATCHED THEN INSERT (RubFKEK_RKRcd) VALUES (null)",
     {"UPDATE RubFKEK AS f SET RubFKEK_RKRcd = k.RubKEK_Rcd FROM (SELECT DISTINCT RubKEK_Rcd, RubKEK_RecRcd, "
      "RubKEK_KEKRcd FROM RubKEKV) AS k WHERE (f.RubFKEK_RecRcd = k.RubKEK_RecRcd)",
      "INSERT INTO RubFKEK (RubFKEK_RKRcd) SELECT null FROM (SELECT DISTINCT RubKEK_Rcd, RubKEK_RecRcd, "
      "RubKEK_KEKRcd FROM RubKEKV) AS k WHERE NOT EXISTS (SELECT 1 FROM RubFKEK AS f WHERE "
      "(f.RubFKEK_RecRcd = k.RubKEK_RecRcd))"}},
    {"MergeServerFormWithConditions",
     "MERGE RfoGrp AS g USING (SELECT bookmark bm, 5 Sm FROM RfoGrp /*NOLOCK*/) AS s ON g.bookmark = s.bm "
     "WHEN MATCHED AND g.RfoGrp_Sm <> s.Sm THEN UPDATE SET g.RfoGrp_Sm = s.Sm "
     "WHEN NOT MATCHED BY TARGET AND s.Sm > 0 THEN INSERT VALUES (s.Sm);",
     {"UPDATE RfoGrp AS g SET RfoGrp_Sm = s.Sm FROM (SELECT bookmark bm, 5 Sm FROM RfoGrp ) AS s WHERE "
      "(g.bookmark = s.bm) AND (g.RfoGrp_Sm <> s.Sm)",
      "INSERT INTO RfoGrp SELECT s.Sm FROM (SELECT bookmark bm, 5 Sm FROM RfoGrp ) AS s WHERE NOT EXISTS "
      "(SELECT 1 FROM RfoGrp AS g WHERE (g.bookmark = s.bm)) AND (s.Sm > 0)"}},
    {"Batch",
     "delete from Bdj where Bdj_Rcd in ( 4,7 ); delete from BdjChain where Bdj_Rcd in ( 4,7 ); "
     "delete from BdjAcc where BdjAcc_BdjRcd in ( 4,7);",
     {"delete from Bdj where Bdj_Rcd in ( 4,7 )", "delete from BdjChain where Bdj_Rcd in ( 4,7 )",
      "delete from BdjAcc where BdjAcc_BdjRcd in ( 4,7)"}},
    {"BeginEndBatch",
     "BEGIN delete from a where x = 1; update b set y = ISNULL(y, 0) END;",
     {"delete from a where x = 1", "update b set y = IFNULL(y, 0)"}},
    {"TemporaryTables",
     "SELECT a INTO #t FROM x; SELECT #t.a FROM #t; DROP TABLE #t",
     {"CREATE TABLE temp.\"#t\" AS SELECT a FROM x", "SELECT temp.\"#t\".a FROM temp.\"#t\"",
      "DROP TABLE temp.\"#t\""}},
};

// Naming instances after their rule gives names such as
// Rules/RewriteRuleTest.GivesTheSqliteText/Batch, so one rule can be run by filter and a case
// added in the middle renames no other.
INSTANTIATE_TEST_SUITE_P(Rules, RewriteRuleTest, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& rule) { return rule.param.rule; });

// SQLite has no stored procedures, so the call form has a result of its own: Rewrite fills the
// call member with the procedure's name and its argument texts and gives no statement to run.
TEST(RewriteCallTest, GivesTheProcedureAndItsArguments) {
    const RewriteResult call =
        Rewrite("{call spKshTmpDFill( :prmKshStation, :pRcdDoc, :pTypDoc, :prmDtBeg, :prmDtEnd, :Tervane_KDB )}");
    ASSERT_TRUE(call.ok()) << call.error;
    // Must hold before the lines below use the arrow, since reading an empty optional is undefined
    // behaviour.
    ASSERT_TRUE(call.call.has_value());
    EXPECT_EQ(call.call->name, "spKshTmpDFill");
    // The list is split at its commas, outer blanks go and the colon stays: "( :prmKshStation,"
    // gives ":prmKshStation", and the last argument loses the blank before the closing bracket.
    // ElementsAre compares position by position, so the order counts too.
    EXPECT_THAT(call.call->arguments, ::testing::ElementsAre(":prmKshStation", ":pRcdDoc", ":pTypDoc", ":prmDtBeg",
                                                             ":prmDtEnd", ":Tervane_KDB"));
    // Code that only loops over the statements would do nothing for a call, so it has to look at
    // the call member as well.
    EXPECT_TRUE(call.statements.empty());

    // Blanks outside the braces must not keep the text from counting as a call that is the whole
    // statement; the same form inside a larger statement is refused, as the error cases show.
    const RewriteResult bare = Rewrite(" {call spKshOrgRemove} ");
    ASSERT_TRUE(bare.call.has_value());
    EXPECT_EQ(bare.call->name, "spKshOrgRemove");
    // Left-out brackets mean an empty list, not one empty argument.
    EXPECT_TRUE(bare.call->arguments.empty());
}

// One text that Rewrite must refuse, with its full message. The message is compared exactly, so
// rewording it in the rewrite means changing it here too; some messages quote the input, as in SET
// item 'a += 1' cannot be rewritten.
struct ErrorCase {
    std::string input;
    std::string error;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.input; }

class RewriteErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RewriteErrorTest, RefusesWithAClearText) {
    const RewriteResult result = Rewrite(GetParam().input);
    // Also catches a refusal for the wrong reason: SELECT TOP x must complain of the row count,
    // while TOP 10 PERCENT has a valid count and must complain of PERCENT.
    EXPECT_EQ(result.error, GetParam().error);
    // A refusal covers the whole text. "delete from a; {call sp(1)}" starts with a statement that
    // could be rewritten alone, yet nothing of it may come back, or a caller could run half a
    // batch.
    EXPECT_TRUE(result.statements.empty());
    EXPECT_FALSE(result.call.has_value());
}

// With no name function gtest numbers these cases from 0, so one inserted in the middle shifts the
// numbers after it. Several mark where a rule ends: a BEGIN ... END block is unwrapped but BEGIN
// TRAN is refused, {d '1876-12-31'} passes but {d '31.12.1876'} does not, and TO_DATE takes a
// literal but not the column d, whose value is unknown while the text is rewritten. A text of
// blanks and semicolons is an error too, not a success with an empty list.
INSTANTIATE_TEST_SUITE_P(
    Constructs, RewriteErrorTest,
    ::testing::Values(
        ErrorCase{"SELECT TOP 10 PERCENT a FROM t", "TOP ... PERCENT cannot be rewritten"},
        ErrorCase{"SELECT TOP (1) WITH TIES a FROM t ORDER BY a", "TOP ... WITH TIES cannot be rewritten"},
        ErrorCase{"SELECT TOP x a FROM t", "TOP needs a row count"},
        ErrorCase{"SELECT TOP () a FROM t", "TOP needs a row count"},
        ErrorCase{"UPDATE TOP (1) t SET a = 1", "UPDATE TOP cannot be rewritten"},
        ErrorCase{"UPDATE t SET a = 1 OUTPUT inserted.a FROM t JOIN s ON s.id = t.id",
                  "UPDATE ... OUTPUT cannot be rewritten"},
        ErrorCase{"update t set a += 1", "SET item 'a += 1' cannot be rewritten"},
        ErrorCase{"MERGE INTO t USING s ON t.a = s.a WHEN MATCHED THEN DELETE",
                  "MERGE ... WHEN MATCHED supports only THEN UPDATE"},
        ErrorCase{"MERGE INTO t USING s ON t.a = s.a WHEN NOT MATCHED BY SOURCE THEN DELETE",
                  "MERGE ... WHEN NOT MATCHED BY SOURCE cannot be rewritten"},
        ErrorCase{"MERGE INTO t USING s ON t.a = s.a WHEN MATCHED THEN UPDATE SET a = 1 "
                  "WHEN MATCHED THEN UPDATE SET a = 2",
                  "MERGE with two WHEN MATCHED clauses cannot be rewritten"},
        ErrorCase{"MERGE INTO t USING s WHEN MATCHED THEN UPDATE SET a = 1", "MERGE without ON"},
        ErrorCase{"select {ts '2024-01-01 00:00:00'}", "ODBC escape {ts '2024-01-01 00:00:00'} cannot be rewritten"},
        ErrorCase{"select {d '31.12.1876'}", "{d ...} needs a date 'yyyy-mm-dd'"},
        ErrorCase{"select {fn Mod(1)}", "{fn MOD} needs two arguments"},
        ErrorCase{"delete from a; {call sp(1)}", "{call ...} cannot be part of a batch"},
        ErrorCase{"select a from t where b = {call sp}", "{call ...} must be the whole statement"},
        ErrorCase{"BEGIN delete from a; BEGIN delete from b END END",
                  "nested BEGIN ... END blocks cannot be rewritten"},
        ErrorCase{"BEGIN TRAN", "statements starting with 'BEGIN' cannot be rewritten"},
        ErrorCase{"DECLARE x int", "statements starting with 'DECLARE' cannot be rewritten"},
        ErrorCase{"select @x", "T-SQL variables (@name) cannot be rewritten"},
        ErrorCase{"select ##t", "global temporary tables (##name) cannot be rewritten"},
        ErrorCase{"select Left(a, 1, 2) from t", "Left() needs two arguments"},
        ErrorCase{"select CONVERT(1) from t", "CONVERT() needs a type and one or two arguments"},
        ErrorCase{"select TO_DATE(d, 'yyyy/mm/dd') from t", "TO_DATE() needs a date literal 'yyyymmdd' and its format"},
        ErrorCase{"select TO_DATE('18761231') from t", "TO_DATE() needs a date literal 'yyyymmdd' and its format"},
        ErrorCase{"select 'abc from t", "unterminated string literal"},
        ErrorCase{"select 1 /* open", "unterminated comment"}, ErrorCase{"select (a from t", "'(' without ')'"},
        ErrorCase{"select a) from t", "unbalanced ')'"},
        ErrorCase{"select CASE WHEN a = 1 THEN 2 from t", "'CASE' without 'END'"},
        ErrorCase{"select a from t ]", "unexpected character ']'"}, ErrorCase{" ; ", "the text holds no statement"}));

}  // namespace
}  // namespace velta::sql
