// The plan edit commit through TestQuilmarRoutines: queued cell edits of budget 700, line 77, written
// into BdjParam and BdjPSld in one write transaction, each cell's own row (BdjK_Rcd 0) holding the
// typed sum less its adjustment rows.
#include <string>
#include <vector>

#include "query_rows.h"
#include "quilmar_fixture.h"
#include "storage/write_faults.h"
#include "windows_routines_exports.h"

namespace velta::test {
namespace {

namespace test_quilmar_windows = decl::test_quilmar_windows;

// April 2024.
constexpr uint16_t kApr1 = 53782, kApr30 = 53811;

class BudgetPlanCommit : public QuilmarTest {
protected:
    void SetUp() override { Start("TestQuilmarRoutines", Config("TestQuilmarRoutines")); }
    void TearDown() override {
        storage::FailWriteAt(nullptr, 0);
        QuilmarTest::TearDown();
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }

    static test_quilmar_windows::PlanEditStep Plan(int64_t sum, const char* note = "") {
        return {1, 700, kApr1, kApr30, 77, sum, note};
    }
    static test_quilmar_windows::PlanEditStep Balance(int64_t sum) { return {4, 700, kApr1, kApr30, 77, sum, ""}; }
    // Saves the edits: what the save answered, and that nothing stays queued.
    int32_t Save(const std::vector<test_quilmar_windows::PlanEditStep>& edits) {
        int32_t pending = -1;
        const int32_t saved =
            Call<test_quilmar_windows::f_PlanCommit_>(edits.data(), static_cast<int32_t>(edits.size()), &pending);
        EXPECT_EQ(pending, 0);
        return saved;
    }
    // Sum, note and adjustment of every row of the budget's line, dates for balances.
    std::vector<std::string> Plans() {
        return QueryRows(Database(),
                         "SELECT BdjP_Sm, BdjP_Add, BdjK_Rcd FROM BdjParam WHERE Bdj_Rcd = 700 AND BdjCh_Rcd = 77 "
                         "ORDER BY BdjK_Rcd",
                         3);
    }
    std::vector<std::string> Balances() {
        return QueryRows(Database(),
                         "SELECT BdjP_Sm, BdjP_DateB, BdjP_DateE FROM BdjPSld WHERE Bdj_Rcd = 700 AND BdjCh_Rcd = 77",
                         3);
    }
};

TEST_F(BudgetPlanCommit, ACellKeepsOneOwnRowBesideItsAdjustments) {
    struct Saving {
        std::vector<test_quilmar_windows::PlanEditStep> edits;
        std::vector<std::string> rows;
    };
    struct Case {
        const char* name;
        const char* stored;  // rows of BdjParam before the first save
        std::vector<Saving> saves;
    };
    const Case cases[] = {
        {"a new cell", "", {{{Plan(150000000, "n")}, {"150000000|n|0"}}}},
        {"an existing row updated, then cleared",
         "(700, '2024-04-01', '2024-04-30', 77, 100000000, '', 0)",
         {{{Plan(150000000)}, {"150000000||0"}}, {{Plan(0)}, {}}}},
        {"a new cell edited twice in one save", "", {{{Plan(100000000), Plan(120000000)}, {"120000000||0"}}}},
        // As written both rows would be set to the typed sum.
        {"an adjusted cell",
         "(700, '2024-04-01', '2024-04-30', 77, 100000000, '', 0), (700, '2024-04-01', '2024-04-30', 77, 30000000, "
         "'', 5)",
         {{{Plan(200000000)}, {"170000000||0", "30000000||5"}}, {{Plan(0)}, {"-30000000||0", "30000000||5"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database().Execute("DELETE FROM BdjParam");
        if (*c.stored != '\0')
            Database().Execute(
                std::string("INSERT INTO BdjParam (Bdj_Rcd, BdjP_DateB, BdjP_DateE, BdjCh_Rcd, BdjP_Sm, BdjP_Add, "
                            "BdjK_Rcd) VALUES ") +
                c.stored);
        for (const Saving& save : c.saves) {
            EXPECT_EQ(Save(save.edits), 1);
            EXPECT_EQ(Plans(), save.rows);
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BudgetPlanCommit, ALinesBalanceRowIsFoundByItsLineAndTakesTheCellsDates) {
    EXPECT_EQ(Save({Balance(5000000), Balance(7000000)}), 1);
    EXPECT_EQ(Balances(), std::vector<std::string>{"7000000|2024-04-01|2024-04-30"});
    // As written a row of other dates would keep its sum while the save answers true.
    Database().Execute("UPDATE BdjPSld SET BdjP_DateB = '2024-04-15', BdjP_DateE = '2024-06-30', BdjP_Sm = 1");
    EXPECT_EQ(Save({Balance(9000000)}), 1);
    EXPECT_EQ(Balances(), std::vector<std::string>{"9000000|2024-04-01|2024-04-30"});
    EXPECT_EQ(Save({Balance(0)}), 1);
    EXPECT_TRUE(Balances().empty());
}

TEST_F(BudgetPlanCommit, EmptyQueuesWriteNothingAndAFailedWriteLeavesEverything) {
    Database().Execute(
        "INSERT INTO BdjParam (Bdj_Rcd, BdjP_DateB, BdjP_DateE, BdjCh_Rcd, BdjP_Sm, BdjP_Add, BdjK_Rcd) VALUES "
        "(700, '2024-04-01', '2024-04-30', 77, 100000000, '', 0)");
    EXPECT_EQ(Save({}), 1);
    EXPECT_EQ(Plans(), std::vector<std::string>{"100000000||0"});

    // The balance's statements fail (their table is gone): the plan update before them is rolled back.
    Database().Execute("ALTER TABLE BdjPSld RENAME TO BdjPSldAway");
    EXPECT_EQ(Save({Plan(150000000), Balance(5000000)}), 0);
    Database().Execute("ALTER TABLE BdjPSldAway RENAME TO BdjPSld");
    EXPECT_EQ(Plans(), std::vector<std::string>{"100000000||0"});
    EXPECT_EQ(Boxes().size(), 1u);

    // The commit's write fails (the SQL data set's own writes are not counted by the fault hook).
    storage::FailWriteAt(Database().Handle(), 1);
    EXPECT_EQ(Save({Plan(150000000), Balance(5000000)}), 0);
    EXPECT_EQ(Plans(), std::vector<std::string>{"100000000||0"});
    EXPECT_TRUE(Balances().empty());
}

}  // namespace
}  // namespace velta::test
