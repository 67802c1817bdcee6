// The budget report engine's rows through TestQuilmarRoutines, over synthetic budgets and a small
// dictionary: the report tables as the engine fills them, read before the engine ends.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fixtures/budget_fixtures.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "report_routines_exports.h"
#include "storage/schema_files.h"
#include "values/dates.h"

namespace velta::test {
namespace {

namespace test_quilmar_report = decl::test_quilmar_report;
using fixtures::BudgetFixtureShape;

constexpr int32_t kBudget = 700;

// What BdjRepEx holds while the engine lives.
struct Filled {
    int32_t answer = -1;
    int32_t levels = -1;
    int32_t listed = -1;
    std::map<std::pair<int32_t, int32_t>, int64_t> rows;  // (type, tree level) -> count
    std::set<std::string> lastLevelKeys;                  // path keys of the tree rows of level 2
};

class BudgetReportRows : public QuilmarTest {
protected:
    // The user (1) holds rights under the access types of economic codes (21) and custom dictionaries
    // (9), none on the object 0: the access module reports them unrestricted.
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Database().Execute(
            "INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_CdUsr) VALUES (1, 21, 1), (1, 9, 1)");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }

    // Two levels, every leaf cell planned, so every leaf line has a plan row keyed by its ancestry key.
    void WriteBudget(std::vector<fixtures::FixtureLevel> levels) {
        BudgetFixtureShape shape;
        shape.levels = std::move(levels);
        shape.start = values::MakeDate(1, 4, 2024);
        shape.planShare = 1;
        fixtures::BudgetFixture budget;
        ASSERT_EQ(fixtures::WriteBudgetFixture(Database(), shape, budget), "");
    }

    Filled Fill(int32_t budget) {
        struct Reader {
            BudgetReportRows* test;
            Filled* filled;
            static void Read(void* context) {
                auto* reader = static_cast<Reader*>(context);
                for (const std::string& row : QueryRows(reader->test->Database(),
                                                        "SELECT BdjR_Typ, BdjR_TreeLev, COUNT(*) FROM BdjRepEx "
                                                        "GROUP BY BdjR_Typ, BdjR_TreeLev",
                                                        3)) {
                    const size_t first = row.find('|');
                    const size_t second = row.find('|', first + 1);
                    reader->filled->rows[{std::stoi(row.substr(0, first)),
                                          std::stoi(row.substr(first + 1, second - first - 1))}] =
                        std::stoll(row.substr(second + 1));
                }
                for (const std::string& key :
                     QueryRows(reader->test->Database(),
                               "SELECT BdjR_CRCRcd FROM BdjRepEx WHERE BdjR_Typ = 0 AND BdjR_TreeLev = 2", 1))
                    reader->filled->lastLevelKeys.insert(key);
            }
        };
        Filled filled;
        Reader reader{this, &filled};
        filled.answer = Call<test_quilmar_report::f_ReportFill_>(budget, nullptr, 0, &filled.levels, &filled.listed,
                                                                 &Reader::Read, &reader);
        return filled;
    }
    int64_t Count(const std::string& sql) {
        storage::Statement count = Database().Prepare(sql);
        return count.Step() ? count.ColumnInt(0) : -1;
    }
    std::set<std::string> PlanLines() {
        const std::vector<std::string> lines = QueryRows(Database(), "SELECT DISTINCT BdjCh_Rcd FROM BdjParam", 1);
        return {lines.begin(), lines.end()};
    }
};

// Level 1: economic codes; level 2: a custom dictionary. With groups, codes of 4 leaves under 2
// groups and entries of 4 leaves, one under each of 4 groups below 2 more: the flat rows bring every
// group along once.
TEST_F(BudgetReportRows, EveryPathIsATreeRowAndTheFirstAndLastLevelsGiveFlatRowsWithTheirGroups) {
    struct Case {
        const char* name;
        std::vector<fixtures::FixtureLevel> levels;
        int64_t firstLevel, secondLevel, lastFlat, firstFlat;
    };
    const Case cases[] = {
        {"3 and 4 items", {{fixtures::kKindKekv, 3, 0}, {1001, 4, 0}}, 3, 12, 4, 3},
        {"with groups", {{fixtures::kKindKekv, 4, 1}, {1001, 4, 2}}, 4, 16, 10, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Bdj", "BdjStr", "BdjStrRcv", "payek", "SprFAnl", "XANL", "BdjParam", "Pls",
                                  "AnlCard", "AnlCrdRcv", "BdjStrSchD", "BdjStrSchK", "BdjStrSchPr"})
            Database().Execute(std::string("DELETE FROM ") + table);
        WriteBudget(c.levels);
        const Filled filled = Fill(kBudget);
        EXPECT_EQ(filled.answer, 1);
        EXPECT_EQ(filled.levels, 2);
        EXPECT_EQ(filled.listed, c.firstLevel + c.secondLevel);
        const std::map<std::pair<int32_t, int32_t>, int64_t> rows = {
            {{0, 1}, c.firstLevel}, {{0, 2}, c.secondLevel}, {{1, 0}, c.lastFlat}, {{2, 0}, c.firstFlat}};
        EXPECT_EQ(filled.rows, rows);
        // The budget's lines are the ancestry keys of the same paths.
        EXPECT_EQ(filled.lastLevelKeys, PlanLines());
    }
}

// The line key a report row carries is captioned as the full-budget window's line totals name it.
TEST_F(BudgetReportRows, TheRowsLineKeyIsCaptionedAsTheChainsId) {
    const MeroFD* key = nullptr;
    for (TableDescr* table : Service().OpenTablesOf(BinaryDir() / "test-modules" / "TestQuilmarRoutines.so"))
        if (std::string_view(table->name) == "BdjRepEx")
            for (MeroFD* const* field = table->fields; *field != nullptr; ++field)
                if (std::string_view((*field)->name) == "BdjR_CRCRcd") key = *field;
    ASSERT_NE(key, nullptr);
    EXPECT_STREQ(key->caption, "ID цепочки");
}

// Economic codes restricted for the user (no rights under type 21 at all), who is granted the first
// and the third of the three: the union reads those two only.
TEST_F(BudgetReportRows, ARestrictedKindGivesTheItemsTheUserIsGranted) {
    WriteBudget({{fixtures::kKindKekv, 3, 0}, {1001, 4, 0}});
    Database().Execute(
        "DELETE FROM UserOuDoc WHERE UsrDoc_CdBpr = 21;"
        "INSERT INTO UserOuObj (UsrObj_Type, UsrObj_Bp, UsrObj_Rcd, UsrOu_Role, UsrOu_CdUsr) VALUES "
        "(21, 0, 1000001, 0, 1), (21, 0, 1000003, 0, 1), (21, 0, 1000002, 0, 2)");
    const Filled filled = Fill(kBudget);
    const std::map<std::pair<int32_t, int32_t>, int64_t> rows = {{{0, 1}, 2}, {{0, 2}, 8}, {{1, 0}, 4}, {{2, 0}, 2}};
    EXPECT_EQ(filled.rows, rows);
}

// One level of a custom dictionary whose only leaf lies under a chain of 300 groups.
TEST_F(BudgetReportRows, AFlatRowBringsAtMost256OfItsGroups) {
    Database().Execute(
        "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_PerTypG, BdjStr_PerTypP) VALUES (50, 104, 104);"
        "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_DatStart, Bdj_DatEnd) VALUES (5, 50, '2024-01-01', '2024-12-31');"
        "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES (50, 0, 1001, 'Level');"
        "INSERT INTO SprFAnl (SprF_CdSpr, SprF_Rcd, SprF_Own, SprF_Cd, SprF_Nm1) WITH RECURSIVE chain(n) AS "
        "(SELECT 1 UNION ALL SELECT n + 1 FROM chain WHERE n < 300) SELECT 100001, n, n - 1, 'G' || n, 'Group' "
        "FROM chain;"
        "INSERT INTO SprFAnl (SprF_CdSpr, SprF_Rcd, SprF_Own, SprF_Cd, SprF_Nm1) VALUES (100001, 1000, 300, 'L', "
        "'Leaf');");
    const Filled filled = Fill(5);
    EXPECT_EQ(filled.levels, 1);
    const std::map<std::pair<int32_t, int32_t>, int64_t> rows = {{{0, 1}, 1}, {{1, 0}, 257}};
    EXPECT_EQ(filled.rows, rows);
}

// The user's view 5 marks one path of the last level: the filter hides every other tree row; flat
// rows always show. A view without marks shows every row.
TEST_F(BudgetReportRows, TheSwitchedOnFilterKeepsTheMarkedTreeRowsAndEveryFlatRow) {
    WriteBudget({{fixtures::kKindKekv, 3, 0}, {1001, 4, 0}});
    const std::string marked = *PlanLines().begin();
    Database().Execute(
        "INSERT INTO BdjNst (Bdj_Rcd, BdjNst_Usr, BdjNst_AccVd, BdjNst_FltCRC) VALUES (700, 1, 5, 1);"
        "INSERT INTO BdjAcc (BdjAcc_Usr, BdjAcc_BdjRcd, BdjAcc_CRCRcd) VALUES (5, 700, " +
        marked + ")");
    Filled filled = Fill(kBudget);
    std::map<std::pair<int32_t, int32_t>, int64_t> rows = {{{0, 2}, 1}, {{1, 0}, 4}, {{2, 0}, 3}};
    EXPECT_EQ(filled.rows, rows);
    EXPECT_EQ(filled.lastLevelKeys, std::set<std::string>{marked});

    Database().Execute("DELETE FROM BdjAcc");
    filled = Fill(kBudget);
    rows = {{{0, 1}, 3}, {{0, 2}, 12}, {{1, 0}, 4}, {{2, 0}, 3}};
    EXPECT_EQ(filled.rows, rows);
}

// Levels of 3 and 4 items.
TEST_F(BudgetReportRows, TheLazyWalkWritesALevelUnderAParentOnceAndTheLevelsBelowWhenAsked) {
    WriteBudget({{fixtures::kKindKekv, 3, 0}, {1001, 4, 0}});
    int32_t counts[5] = {};
    ASSERT_EQ(Call<test_quilmar_report::f_ReportWalk_>(kBudget, counts), 1);
    EXPECT_EQ(std::vector<int32_t>(counts, counts + 5), (std::vector<int32_t>{3, 3, 7, 15, 22}));
}

// A marked row marks its ancestors until one has another marked child; a subtree is marked and
// unmarked whole.
TEST_F(BudgetReportRows, MarksSpreadToAncestorsAndSubtrees) {
    WriteBudget({{fixtures::kKindKekv, 3, 0}, {1001, 4, 0}});
    int32_t marked[4] = {};
    ASSERT_EQ(Call<test_quilmar_report::f_ReportMarks_>(kBudget, marked), 1);
    EXPECT_EQ(std::vector<int32_t>(marked, marked + 4), (std::vector<int32_t>{2, 2, 5, 1}));
}

// Levels of 3 and 4 items on the structure's card 30, every path planned, one line (12345) naming
// no path, and a balance on the first line. The items of the card are those the budget writes, or
// none (made by the matching); the first line's balance may be refused, which leaves that line
// unmatched and none of its writes behind.
TEST_F(BudgetReportRows, MatchingGivesEveryLineOfAPathTheCardItemOfItsLastLevel) {
    struct Case {
        const char* name;
        bool removeItems;
        bool refuseBalance;
        int32_t unmatched;
        int64_t items, matchedRows;  // 12 paths with 3 months each
    };
    const Case cases[] = {
        {"the items are there", false, false, 1, 15, 36},
        {"the items are made", true, false, 1, 15, 36},
        {"the first line's balance is refused", true, true, 2, 14, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Bdj", "BdjStr", "BdjStrRcv", "payek", "SprFAnl", "XANL", "BdjParam", "BdjPSld",
                                  "Pls", "AnlCard", "AnlCrdRcv", "BdjStrSchD", "BdjStrSchK", "BdjStrSchPr"})
            Database().Execute(std::string("DELETE FROM ") + table);
        Database().Execute("DROP TRIGGER IF EXISTS temp.RefuseBalance");
        WriteBudget({{fixtures::kKindKekv, 3, 0}, {1001, 4, 0}});
        const std::string first = *PlanLines().begin();
        Database().Execute(
            "UPDATE BdjStr SET BdjStr_AnlCrd = 30;"
            "INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd, BdjP_Anl) VALUES "
            "(700, 12345, '2024-04-01', '2024-04-30', 1, 0, 0);"
            "INSERT INTO BdjPSld (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd, BdjP_Anl) VALUES "
            "(700, " +
            first + ", '2024-04-01', '2024-06-30', 1, 0, 0)");
        if (c.removeItems) Database().Execute("DELETE FROM XANL");
        if (c.refuseBalance)
            Database().Execute(
                "CREATE TEMP TRIGGER RefuseBalance BEFORE UPDATE ON BdjPSld BEGIN SELECT RAISE(ABORT, "
                "'refused'); END");
        EXPECT_EQ(Call<test_quilmar_report::f_ReportMatch_>(kBudget), c.unmatched);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM XANL WHERE XAnl_CdCrd = 30"), c.items);
        // Each matched row names the card's item of its path's last level, whose element is the
        // path's last item and whose owner the item of its first.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM BdjParam p JOIN XANL x ON x.XANL_RCD = p.BdjP_Anl JOIN XANL o ON "
                        "o.XANL_RCD = x.XANL_OWN WHERE x.XAnl_Lvl = 2 AND x.XAnl_CdCrd = 30 AND o.XAnl_Lvl = 1 AND "
                        "o.XANL_OWN = 0"),
                  c.matchedRows);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM BdjParam WHERE BdjP_Anl = 0"), 3 * 12 + 1 - c.matchedRows);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM BdjPSld WHERE BdjP_Anl <> 0"), c.refuseBalance ? 0 : 1);
    }
}

// A quarter of postings, some in another currency, some outside it, some on both sides, over paths
// with groups at both levels: the report's cells of the scheme accounts' lines hold the oracle's facts
// of every leaf line (6 decimals, so the oracle's unit is the stored one).
TEST_F(BudgetReportRows, PostingsAddUpOnTheRowsTheirItemsMapOntoAsTheOracleFoldsThem) {
    BudgetFixtureShape shape;
    shape.levels = {{fixtures::kKindKekv, 5, 1}, {1001, 4, 1}};
    shape.start = values::MakeDate(1, 4, 2024);
    shape.factSources = 2;
    shape.planShare = 1;
    shape.postings = 400;
    shape.foreignShare = 0.3;
    shape.outsideShare = 0.1;
    shape.bothSidesShare = 0.3;
    shape.decimals = 6;
    fixtures::BudgetFixture budget;
    ASSERT_EQ(fixtures::WriteBudgetFixture(Database(), shape, budget), "");
    const std::set<std::string> leaves = PlanLines();
    fixtures::FixtureSums expected;
    for (const auto& [key, amount] : budget.factLines)
        if (leaves.contains(std::to_string(static_cast<int32_t>(key.first)))) expected[key] = amount;
    ASSERT_FALSE(expected.empty());

    fixtures::FixtureSums cells;
    const auto sink = [](void* context, uint32_t path, uint16_t period, uint8_t line, int64_t amount) {
        // Line 0 takes the sides on accounts outside the structure, which no column shows.
        if (line != 0) (*static_cast<fixtures::FixtureSums*>(context))[{path, period}] += amount;
    };
    ASSERT_EQ(Call<test_quilmar_report::f_ReportCells_>(kBudget, +sink, &cells), 1);
    EXPECT_EQ(cells, expected);
}

}  // namespace
}  // namespace velta::test
