// The budget data loader through TestQuilmarRoutines: budget 700 on structure 5 (receivers of kinds 51
// and 29), a quarter of months from 01.04.2024, debit account 945 on line 1 and credit account 946 on
// line 2, both carrying card 30, whose item 1001 (fund 1) owns item 1002 (KEKV 10).
#include <string>
#include <vector>

#include "query_rows.h"
#include "quilmar_fixture.h"
#include "storage/schema_files.h"
#include "system/system_layer.h"
#include "velta/abi/records.h"
#include "velta/crc32.h"
#include "windows_routines_exports.h"

namespace velta::test {
namespace {

namespace test_quilmar_windows = decl::test_quilmar_windows;
using Texts = std::vector<std::string>;

// Day numbers of 2024.
constexpr uint16_t kJan1 = 53691, kJan29 = 53719, kJan31 = 53721, kFeb1 = 53722, kApr1 = 53782, kApr30 = 53811,
                   kMay1 = 53812, kMay31 = 53842, kJun1 = 53843, kJun30 = 53872, kDec31 = 54056;

// The line key of the path fund 1, KEKV 10, as the tree folds it.
uint32_t LineKey() {
    // The checksum is carried from one id to the next over the four bytes of each. The ids must be
    // 32 bits wide and in level order, fund first, or the key names another line.
    uint32_t key = 0;
    for (const uint32_t id : {1u, 10u}) key = rt::Crc32Update(key, &id, sizeof id);
    return key;
}

// The fixture holds one small budget and no postings. A test adds postings itself, calls the
// loader through a request and a view, and reads the SQL protocol to see which statements ran.
class BudgetDataLoaderTest : public QuilmarTest {
protected:
    void SetUp() override {
        host::HostConfig config = Config("TestQuilmarRoutines");
        config.debug = true;  // the statements run go to the SQL protocol
        Start("TestQuilmarRoutines", config);
        // The linker belongs to the started host, so the flag can be set no earlier than here. The
        // tests that read SqlProt depend on it.
        Host().linker().Table()->flags |= kLinkerFlagSqlProtocol;
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Execute(
            "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_DatStart, Bdj_DatEnd) VALUES (700, 5, '2024-04-01', "
            "'2024-06-30')");
        // 102 is a quarter as the horizon and 101 a month as the column, so the budget has three
        // periods.
        Execute("INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_PerTypG, BdjStr_PerTypP) VALUES (5, 102, 101)");
        Execute(
            "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES (5, 0, 51, 'Фонд'), "
            "(5, 1, 29, 'КЕКВ')");
        Execute("INSERT INTO BdjStrSchD (BdjStr_Rcd, BdjSS_Sch, BdjSPr_Npp) VALUES (5, 945, 1)");
        Execute("INSERT INTO BdjStrSchK (BdjStr_Rcd, BdjSS_Sch, BdjSPr_Npp) VALUES (5, 946, 2)");
        Execute("INSERT INTO Pls (Pls_Rcd, Pls_Cd, Pls_CdAnl) VALUES (945, '2311', 30), (946, '2312', 30)");
        Execute("INSERT INTO AnlCard (AnlCrd_Rcd, AnlCrd_NumLvl) VALUES (30, 2)");
        // The card's receivers out of level order: an item's path still runs fund, then KEKV.
        Execute("INSERT INTO AnlCrdRcv (AnlCrdR_Crd, AnlCrdR_Nmr, AnlCrdR_Type) VALUES (30, 2, 29), (30, 1, 51)");
        // Item 1002 reaches fund 1 through its owner 1001 and has KEKV 10 itself, which gives the
        // path that LineKey() folds.
        Execute(
            "INSERT INTO XANL (XANL_RCD, XAnl_CdCrd, XAnl_Lvl, XANL_OWN, XAnl_RcdR) VALUES (1001, 30, 1, 0, 1), "
            "(1002, 30, 2, 1001, 10)");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    void Execute(const std::string& sql) { Database().Execute(sql); }
    // A state-0 posting of 20.05.2024, debit 945 and credit 999, on item 1002 of 30.000000 national.
    void Post() {
        // Account 999 is in neither scheme, so the posting counts once, through its debit side.
        // Bookmark 41 is what the tests later look for in the postings given back.
        Execute(
            "INSERT INTO SrdPrw (bookmark, Srd_Stt, Srd_Dat, Prw_Dt, Prw_Kt, Prw_RcdCrdDt, Prw_RcdCrdKt, Prw_Val, "
            "Prw_ValCur, Prw_Sm) VALUES (41, 0, '2024-05-20', 945, 999, 1002, 1002, 0, 0, 30.0)");
    }
    // The view starts zeroed, so whatever the loader leaves unwritten reads as 0 or an empty list.
    test_quilmar_windows::LoaderView Load(test_quilmar_windows::LoaderRequest request) {
        test_quilmar_windows::LoaderView view{};
        Call<test_quilmar_windows::f_DataLoader_>(&request, &view);
        return view;
    }
    // Reads the budget's entry without loading facts. A dropFirst of 1 discards a kept entry
    // beforehand, which forces a full read.
    test_quilmar_windows::LoaderView Read(int32_t dropFirst = 0) { return Load({700, dropFirst, 0, 0, 0, 0}); }
    // The statements run since the last look.
    Texts Statements() {
        // Bookmark order is the order in which the statements ran. The protocol is emptied
        // afterwards, so the next look does not see them again.
        Texts names = QueryRows(Database(), "SELECT Prot_Name FROM SqlProt ORDER BY bookmark", 1);
        Execute("DELETE FROM SqlProt");
        return names;
    }
    static Texts Periods(const test_quilmar_windows::LoaderView& view) {
        Texts periods;
        for (int32_t i = 0; i < view.periodCount; ++i)
            periods.push_back(std::to_string(view.periods[i][0]) + "-" + std::to_string(view.periods[i][1]));
        return periods;
    }
    static Texts Facts(const test_quilmar_windows::LoaderView& view) {
        Texts facts;
        for (int32_t i = 0; i < view.factCount; ++i)
            facts.push_back(std::to_string(view.facts[i].period) + " line " + std::to_string(view.facts[i].line) + " " +
                            std::to_string(view.facts[i].amount));
        return facts;
    }
};

TEST_F(BudgetDataLoaderTest, ThePeriodsAreTheBudgetsPeriodColumns) {
    struct Case {
        const char* name;
        int horizon;
        int columns;
        const char* start;
        const char* end;
        int32_t read;
        uint16_t entryStart;
        uint16_t entryEnd;
        int32_t count;
        Texts some;  // the first periods
    };
    const std::string apr = std::to_string(kApr1) + "-" + std::to_string(kApr30);
    // Periods are aligned to the calendar, not to the budget's own dates: a start of 15.05 still
    // gives April to June. Weeks are also cut at month ends. The year 2024 touches 53 weeks, and
    // nine of its months from February on do not start on a Monday, which makes 53 + 9 = 62.
    // Columns longer than the horizon cannot be read.
    const Case cases[] = {
        {"a quarter of months",
         102,
         101,
         "2024-04-01",
         "2024-06-30",
         1,
         kApr1,
         kJun30,
         3,
         {apr, std::to_string(kMay1) + "-" + std::to_string(kMay31),
          std::to_string(kJun1) + "-" + std::to_string(kJun30)}},
        // As written the months would run 15.05-14.06 and so on, and April's facts would vanish.
        {"a quarter of months from 15.05", 102, 101, "2024-05-15", "2024-06-30", 1, kApr1, kJun30, 3, {apr}},
        {"an end before the last period's", 102, 101, "2024-04-01", "2024-06-15", 1, kApr1, kJun30, 3, {apr}},
        // As written the weeks would stop after twelve.
        {"a year of weeks",
         104,
         100,
         "2024-01-01",
         "2024-12-31",
         1,
         kJan1,
         kDec31,
         62,
         {"53691-53697", "53698-53704", "53705-53711", "53712-53718",
          std::to_string(kJan29) + "-" + std::to_string(kJan31), std::to_string(kFeb1) + "-53725"}},
        {"a year of quarters", 104, 102, "2024-01-01", "2024-12-31", 1, kJan1, kDec31, 4, {"53691-53781"}},
        {"a half-year of months", 103, 101, "2024-01-01", "2024-06-30", 1, kJan1, kJun30, 6, {"53691-53721"}},
        {"a month of years", 101, 104, "2024-04-01", "2024-04-30", 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has a single structure and a single budget, so these updates need no
        // condition.
        Execute("UPDATE BdjStr SET BdjStr_PerTypG = " + std::to_string(c.horizon) +
                ", BdjStr_PerTypP = " + std::to_string(c.columns));
        Execute(std::string("UPDATE Bdj SET Bdj_DatStart = '") + c.start + "', Bdj_DatEnd = '" + c.end + "'");
        // The entry is dropped first, so that no case is answered from the one before it.
        const test_quilmar_windows::LoaderView view = Read(1);
        EXPECT_EQ(view.read, c.read);
        EXPECT_EQ(view.start, c.entryStart);
        EXPECT_EQ(view.end, c.entryEnd);
        EXPECT_EQ(view.periodCount, c.count);
        Texts periods = Periods(view);
        // Compares just the leading periods that the case lists; the count above covers the rest.
        // If the view held fewer, the resize would add empty texts and the comparison would fail.
        periods.resize(c.some.size());
        EXPECT_EQ(periods, c.some);
    }
}

// The protocol serves as the evidence here: a full read shows as four statements, and a reused
// entry as a single check.
TEST_F(BudgetDataLoaderTest, AnEntryIsReusedUntilTheBudgetsDatesOrStructureChange) {
    const Texts fullRead = {"BdjRead", "BdjRcv", "RcvSuit", "BdjSchR"};
    EXPECT_EQ(Read().read, 1);
    EXPECT_EQ(Statements(), fullRead);
    EXPECT_EQ(Read().read, 1);
    // The kept entry costs one statement, which compares it with the database.
    EXPECT_EQ(Statements(), Texts{"BdjChk"});

    // As written a changed budget would never be read again.
    Execute("UPDATE Bdj SET Bdj_DatEnd = '2024-05-31'");
    // The check finds the new end date, so the full read follows it within the same call.
    EXPECT_EQ(Read().read, 1);
    Texts checkedThenRead = {"BdjChk"};
    checkedThenRead.insert(checkedThenRead.end(), fullRead.begin(), fullRead.end());
    EXPECT_EQ(Statements(), checkedThenRead);

    // A saved header drops the entry.
    EXPECT_EQ(Read(1).read, 1);
    // With the entry gone there is nothing to check, so BdjChk does not run.
    EXPECT_EQ(Statements(), fullRead);

    // The scan and export chain always reads anew, and its entry is not reused by a window.
    EXPECT_EQ(Load({700, 0, kMay1, kMay31, 0, 0}).read, 1);
    // A request with its own date range goes straight to the full read, although an entry for this
    // budget was just kept.
    EXPECT_EQ(Statements(), fullRead);
    EXPECT_EQ(Read().read, 1);
    // No BdjChk here: the entry left by the ranged request is not even considered for reuse.
    EXPECT_EQ(Statements(), fullRead);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BudgetDataLoaderTest, ABudgetThatCannotBeReadLeavesNoEntry) {
    struct Case {
        const char* name;
        const char* change;
        const char* undo;
    };
    // Each change breaks one thing that the read depends on, and its undo puts the same rows back,
    // so the cases do not build on each other.
    const Case cases[] = {
        {"no receiver", "UPDATE BdjStrRcv SET BdjStr_Rcd = 6", "UPDATE BdjStrRcv SET BdjStr_Rcd = 5"},
        {"no scheme account in the chart of accounts", "UPDATE Pls SET Pls_Rcd = Pls_Rcd + 1000",
         "UPDATE Pls SET Pls_Rcd = Pls_Rcd - 1000"},
        {"no such budget", "UPDATE Bdj SET Bdj_Rcd = 701", "UPDATE Bdj SET Bdj_Rcd = 700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Execute(c.change);
        // Without the drop, an entry kept from an earlier read could hide the failure.
        const test_quilmar_windows::LoaderView view = Read(1);
        EXPECT_EQ(view.read, 0);
        EXPECT_EQ(view.periodCount, 0);
        Execute(c.undo);
    }
    // The failed reads leave nothing behind that would stop the restored budget from being read.
    EXPECT_EQ(Read().read, 1);
    // Budget number 0 is refused.
    EXPECT_EQ(Load({0, 0, 0, 0, 0, 0}).read, 0);
}

// A posting becomes a fact when its date lies in the budget, its state is 0, its item leads to a
// line key and one of its accounts is in a scheme. It counts once for each side that matches.
TEST_F(BudgetDataLoaderTest, APostingCountsByItsLineKeyPeriodAndAccountLine) {
    const std::string may = std::to_string(kMay1);
    struct Case {
        const char* name;
        const char* change;  // an update of the posting
        Texts facts;
    };
    // Amounts come out in hundredths: 30.0 national gives 3000, and 100.0 in another currency at
    // 40.0 gives 4000.00, so 400000. With debit 945 and credit 946 the same posting counts on both
    // lines.
    const Case cases[] = {
        {"a national posting", "", {may + " line 1 3000"}},
        {"another currency at its rate",
         "UPDATE SrdPrw SET Prw_Val = 2, Prw_Sm = 100.0, Prw_ValCur = 40.0",
         {may + " line 1 400000"}},
        {"a posting on both schemes", "UPDATE SrdPrw SET Prw_Kt = 946", {may + " line 1 3000", may + " line 2 3000"}},
        {"after the budget's end", "UPDATE SrdPrw SET Srd_Dat = '2024-07-15'", {}},
        {"in state 1", "UPDATE SrdPrw SET Srd_Stt = 1", {}},
        {"an unknown item", "UPDATE SrdPrw SET Prw_RcdCrdDt = 5555", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The posting is written anew for each case, so that one case's update does not carry over
        // into the next.
        Execute("DELETE FROM SrdPrw");
        Post();
        if (*c.change != '\0') Execute(c.change);
        const test_quilmar_windows::LoaderView view = Load({700, 0, 0, 0, 1, LineKey()});
        EXPECT_EQ(view.loaded, 1);
        EXPECT_EQ(Facts(view), c.facts);
        // An assertion that stops the test, because the loop below indexes the postings by this
        // count.
        ASSERT_EQ(view.postingCount, static_cast<int32_t>(c.facts.size()));
        for (int32_t i = 0; i < view.postingCount; ++i) {
            // The posting is dated 20 May but is filed under the first day of its month.
            EXPECT_EQ(view.postings[i].period, kMay1);
            EXPECT_EQ(view.postings[i].bookmark, 41);
        }
    }
    // Key 0 gives every entry; a key no item has gives none.
    EXPECT_EQ(Load({700, 0, 0, 0, 1, 0}).factEntries, 0);
    // The last case left the posting on an unknown item, which is why key 0 found nothing just
    // above. On item 1002 again it gives one entry.
    Execute("UPDATE SrdPrw SET Prw_RcdCrdDt = 1002");
    EXPECT_EQ(Load({700, 0, 0, 0, 1, 0}).factEntries, 1);
    EXPECT_EQ(Load({700, 0, 0, 0, 1, LineKey() + 1}).factEntries, 0);
    EXPECT_TRUE(Boxes().empty());
}

// Up to 5000 items are read by one statement, more than that in chunks of 2500. The facts must be
// the same either way.
TEST_F(BudgetDataLoaderTest, ManyItemsAreReadInChunksWithTheSameResult) {
    struct Case {
        int items;
        Texts chains;  // the item statements with the rows each gave: the items and their owner
    };
    // The owner 1001 comes along with each statement, hence one row more than the items asked for:
    // 5000 + 1 in a single read; for 5001 items 2500 + 1 twice and then 1 + 1.
    const Case cases[] = {
        {5000, {"pXAnlCashe|5001"}},
        {5001, {"pQwr|2501", "pQwr|2501", "pQwr|2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const std::string count = std::to_string(c.items);
        // Removes the items generated by the case before; items 1001 and 1002 stay, and the new
        // ones need 1001 as their owner.
        Execute("DELETE FROM XANL WHERE XANL_RCD > 2000");
        Execute("DELETE FROM SrdPrw");
        // Each item gets its own second-level id, from 101 up, so each has its own line key and
        // the number of fact entries equals the number of items.
        Execute(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + count +
            ") INSERT INTO XANL (XANL_RCD, XAnl_CdCrd, XAnl_Lvl, XANL_OWN, XAnl_RcdR) SELECT 2000 + i, 30, 2, 1001, "
            "100 + i FROM n");
        // One posting of 1.0 per item, which is 100 in hundredths, so 5000 items total 500000.
        Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + count +
                ") INSERT INTO SrdPrw (Srd_Stt, Srd_Dat, Prw_Dt, Prw_Kt, Prw_RcdCrdDt, Prw_Val, Prw_Sm) SELECT 0, "
                "'2024-05-20', 945, 999, 2000 + i, 0, 1.0 FROM n");
        const test_quilmar_windows::LoaderView view = Load({700, 0, 0, 0, 1, 0});
        EXPECT_EQ(view.loaded, 1);
        EXPECT_EQ(view.factEntries, c.items);
        EXPECT_EQ(view.factTotal, int64_t{100} * c.items);
        EXPECT_EQ(
            QueryRows(Database(),
                      "SELECT Prot_Name, Prot_Rows FROM SqlProt WHERE Prot_Name IN ('pXAnlCashe', 'pQwr') ORDER BY "
                      "bookmark",
                      2),
            c.chains);
        // Emptied so that the next case's rows are not mixed with these.
        Execute("DELETE FROM SqlProt");
    }
}

// The load is checked from three sides: the statements in the protocol, the texts sent to the
// debugger and the calls made to the system.
TEST_F(BudgetDataLoaderTest, LoadAllRunsEveryLoaderAndBeepsOnce) {
    Post();
    EXPECT_EQ(Load({700, 0, 0, 0, 1, LineKey()}).loaded, 1);
    // The first four statements read the budget's entry, the remaining four load the facts: the
    // postings come before the item read, because they name the items to look up.
    EXPECT_EQ(Statements(),
              (Texts{"BdjRead", "BdjRcv", "RcvSuit", "BdjSchR", "BdjPrw", "AnlLvl", "pXAnlCashe", "SAnlRcv"}));
    // The built texts go to the debugger.
    const std::vector<std::string>& debug = Host().system().DebugOutput();
    // Stops the test here if a text is absent, as the next checks index into the list.
    ASSERT_EQ(debug.size(), 3u);
    // One join per receiver of the structure, so a card qualifies only if it carries both kind 51
    // and kind 29.
    EXPECT_EQ(debug[0],
              "select distinct A.AnlCrdR_Crd from AnlCrdRcv A  inner join AnlCrdRcv A1 on A1.AnlCrdR_Crd = "
              "A.AnlCrdR_Crd and A1.AnlCrdR_Type = 51 inner join AnlCrdRcv A2 on A2.AnlCrdR_Crd = A.AnlCrdR_Crd and "
              "A2.AnlCrdR_Type = 29");
    // The part ahead of the condition is not compared. Debit and credit accounts each have a list
    // of their own, joined by "or", so one matching side is enough.
    EXPECT_EQ(debug[1].substr(debug[1].find("where")),
              "where Srd_Stt = 0 and ( Srd_Dat between :Srd_DatPer and :Srd_Dat ) and ( Prw_Dt in ( 945 ) or Prw_Kt "
              "in ( 946 ) ) ");
    // Only item 1002 is asked for, as the one posting names no other. A single join to the owner
    // is enough to reach the top of a card with two levels.
    EXPECT_EQ(debug[2].substr(debug[2].find("( select a.")),
              "( select a.XAnl_Rcd R1, B.XAnl_Rcd R2 from XAnl A left outer join XAnl B on B.XAnl_Rcd = A.XAnl_Own "
              "where a.XAnl_Rcd in ( 1002 ) ) X2, XAnl X1 where X1.XAnl_Rcd in (  X2.R1, X2.R2 ) ) AllTable order by "
              "XAnl_Lvl ");
    EXPECT_EQ(CountCalls("MessageBeep(0)"), 1u);

    // The postings cannot be read: the other loaders still run, and the load answers false.
    Execute("ALTER TABLE SrdPrw RENAME TO SrdPrwAway");
    // Uses the entry kept from the first load, so the budget itself is checked and not read again.
    const test_quilmar_windows::LoaderView view = Load({700, 0, 0, 0, 1, LineKey()});
    // The table gets its name back before the results are checked.
    Execute("ALTER TABLE SrdPrwAway RENAME TO SrdPrw");
    EXPECT_EQ(view.loaded, 0);
    EXPECT_EQ(view.factEntries, 0);
    // With no postings there are no items to look up, so pXAnlCashe is absent, while the level and
    // receiver statements still run.
    EXPECT_EQ(Statements(), (Texts{"BdjChk", "AnlLvl", "SAnlRcv"}));
    // The count runs over the whole test: one beep from each load, the failed one included.
    EXPECT_EQ(CountCalls("MessageBeep(0)"), 2u);
    // The failed read of the postings is reported in one message box.
    EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace
}  // namespace velta::test
