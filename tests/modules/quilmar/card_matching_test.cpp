// The matching of budget structures to analytic cards, of plan lines to the cards' items, and the
// actualisation of a level's canonical cash-flow articles, through TestQuilmarRoutines.
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "fixtures/budget_fixtures.h"
#include "matching_routines_exports.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "storage/schema_files.h"
#include "values/dates.h"
#include "velta/abi/procs/maltorn_tables.h"

namespace velta::test {
namespace {

namespace matching = decl::test_quilmar_matching;

// The kernel's card numbers: the queue's, one a draw; 0 once it is empty.
std::deque<int> g_cardNumbers;
// Counts draws that find the queue empty as well, so a test can tell a structure that drew 0 from
// one that never asked for a number.
int g_cardDraws = 0;
// The numbering procedure found in MALTORN by SetUp, kept so that DrawCardNumber can pass on the
// tables it does not script.
decl::maltorn::s_InsertRecordPrm_::Signature* g_numbering;
int DrawCardNumber(TableDescr* table, const char* file, int line) {
    // Only AnlCard takes its numbers from the queue; records of other tables are still numbered by
    // the saved procedure with the same arguments.
    if (std::strcmp(table->name, "AnlCard") != 0) return g_numbering(table, file, line);
    ++g_cardDraws;
    if (g_cardNumbers.empty()) return 0;
    const int number = g_cardNumbers.front();
    g_cardNumbers.pop_front();
    return number;
}

// Runs the matching routines on a freshly created schema with scripted card numbers, and reads the
// tables back as text rows. A test must fill g_cardNumbers itself if it expects a new card, since
// the queue starts empty.
class BudgetCardMatching : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        // The lookup has to come before Replace: DrawCardNumber calls this pointer for other
        // tables, and a pointer taken afterwards could lead back to DrawCardNumber itself.
        g_numbering = reinterpret_cast<decl::maltorn::s_InsertRecordPrm_::Signature*>(
            Host().linker().Find("MALTORN", "s_InsertRecordPrm_"));
        Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_InsertRecordPrm_>(DrawCardNumber);
        // The queue and the counter are globals and outlive the fixture object, so numbers left
        // over by one test, such as an unused 56, would otherwise reach the next.
        g_cardNumbers.clear();
        g_cardDraws = 0;
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    // Gives one string a row with its columns joined by a bar, as in "20|55"; the column count has
    // to agree with the SELECT list.
    std::vector<std::string> Rows(const std::string& sql, int columns) { return QueryRows(Database(), sql, columns); }
    std::vector<std::string> Cards() {
        return Rows("SELECT AnlCrd_Rcd, AnlCrd_Cd, AnlCrd_NmS, AnlCrd_Nm, AnlCrd_NumLvl FROM AnlCard ORDER BY 1", 5);
    }
    std::vector<std::string> Levels() {
        return Rows("SELECT AnlCrdR_Crd, AnlCrdR_Nmr, AnlCrdR_Type, AnlCrdR_Nm FROM AnlCrdRcv ORDER BY 1, 2", 4);
    }
    std::vector<std::string> StructureCards() {
        return Rows("SELECT BdjStr_Rcd, BdjStr_AnlCrd FROM BdjStr ORDER BY 1", 2);
    }
    // Structures 20 and 21 with the receivers "Фонд" (51) and "КЕКВ" (29).
    void WriteFundAndCodeStructures() {
        Database().Execute(
            "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_AnlCrd) VALUES (20, 0), (21, 0);"
            "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES "
            "(20, 0, 51, 'Фонд'), (20, 1, 29, 'КЕКВ'), (21, 0, 51, 'Фонд'), (21, 1, 29, 'КЕКВ')");
    }
};

TEST_F(BudgetCardMatching, AStructureWithoutAMatchingCardGetsANewOneThatTheNextStructureReuses) {
    WriteFundAndCodeStructures();
    // Two numbers are offered although one is needed: if structure 21 failed to reuse card 55, it
    // would get 56 and show up as a second card.
    g_cardNumbers = {55, 56};
    ASSERT_EQ(Call<matching::f_MatchCards_>(uint8_t{0}), 1);
    EXPECT_EQ(Cards(), (std::vector<std::string>{"55||БЮДЖЕТ(ФОНД+КЕКВ)|Бюджет(Фонд+КЕКВ)|2"}));
    // Card levels count from 1 while the structure's receivers count from 0, so receiver 0 (51)
    // becomes level 1 and receiver 1 (29) level 2.
    EXPECT_EQ(Levels(), (std::vector<std::string>{"55|1|51|Фонд", "55|2|29|КЕКВ"}));
    EXPECT_EQ(StructureCards(), (std::vector<std::string>{"20|55", "21|55"}));
    EXPECT_EQ(g_cardDraws, 1);
}

// Card 77 has the receivers in the other order, card 78 in the structures' order; structure 20 names
// 77, structure 21 none.
TEST_F(BudgetCardMatching, TheAllFlagDecidesWhetherStructuresWithACardAreMatchedAgain) {
    struct Case {
        uint8_t all;
        std::vector<std::string> structures;
    };
    // With 0, structure 20 keeps card 77 although its levels are in the other order, and only
    // structure 21 is matched. With 1, structure 20 is matched again and moves to 78, because the
    // order of the receivers counts.
    const Case cases[] = {{0, {"20|77", "21|78"}}, {1, {"20|78", "21|78"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.all);
        // Both cases use the same database, and the first leaves structure 21 on card 78; emptying
        // the four tables gives the second the same starting rows.
        for (const char* table : {"BdjStr", "BdjStrRcv", "AnlCard", "AnlCrdRcv"})
            Database().Execute(std::string("DELETE FROM ") + table);
        WriteFundAndCodeStructures();
        Database().Execute(
            "UPDATE BdjStr SET BdjStr_AnlCrd = 77 WHERE BdjStr_Rcd = 20;"
            "INSERT INTO AnlCard (AnlCrd_Rcd, AnlCrd_NumLvl) VALUES (77, 2), (78, 2);"
            "INSERT INTO AnlCrdRcv (AnlCrdR_Crd, AnlCrdR_Nmr, AnlCrdR_Type, AnlCrdR_Nm) VALUES "
            "(77, 1, 29, 'КЕКВ'), (77, 2, 51, 'Фонд'), (78, 1, 51, 'Фонд'), (78, 2, 29, 'КЕКВ')");
        ASSERT_EQ(Call<matching::f_MatchCards_>(c.all), 1);
        EXPECT_EQ(StructureCards(), c.structures);
        EXPECT_EQ(Cards().size(), 2U) << "no card is made";
    }
}

// Structure 20's levels cannot be written (a trigger refuses "КЕКВ"); structure 30 has one receiver,
// structure 40 one of another kind but draws no card number.
TEST_F(BudgetCardMatching, AStructureWhoseCardCannotBeWrittenWhollyKeepsNoPartOfItAndTheRunGoesOn) {
    WriteFundAndCodeStructures();
    // In SQLite, RAISE(ABORT) undoes only the refused statement. The level "Фонд" and the card row
    // written before it would therefore stay unless the routine removed them itself, which is what
    // the expected rows check.
    Database().Execute(
        "DELETE FROM BdjStr WHERE BdjStr_Rcd = 21; DELETE FROM BdjStrRcv WHERE BdjStr_Rcd = 21;"
        "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_AnlCrd) VALUES (30, 0), (40, 0);"
        "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES (30, 0, 7, 'Счет'), "
        "(40, 0, 8, 'Договор');"
        "CREATE TEMP TRIGGER RefuseLevel BEFORE INSERT ON AnlCrdRcv WHEN NEW.AnlCrdR_Nm = 'КЕКВ' BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    // Structure 20 uses up 55 and loses it with its card, structure 30 gets 56, and structure 40
    // finds the queue empty and draws 0.
    g_cardNumbers = {55, 56};
    // The answer is still 1 although two of the three structures end without a card, so it does
    // not tell whether each one was matched.
    ASSERT_EQ(Call<matching::f_MatchCards_>(uint8_t{0}), 1);
    EXPECT_EQ(Cards(), (std::vector<std::string>{"56||БЮДЖЕТ(СЧЕТ)|Бюджет(Счет)|1"}));
    EXPECT_EQ(Levels(), (std::vector<std::string>{"56|1|7|Счет"}));
    EXPECT_EQ(StructureCards(), (std::vector<std::string>{"20|0", "30|56", "40|0"}));
    // Two numbers handed out and the one draw that gave 0.
    EXPECT_EQ(g_cardDraws, 3);
}

// The limits count characters, not bytes of the Cyrillic text. "Бюджет(" takes 7, "Источник
// финансирования" 23 and "+" 1, which leaves 19 of the 50 for "Экономическая класс". The
// upper-case form stops after "ФИНА" at 20. Both lose the closing bracket, while the level count
// remains 3.
TEST_F(BudgetCardMatching, ANameOfManyReceiversIsCutAt50CharactersAndItsShortFormAt20) {
    Database().Execute(
        "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_AnlCrd) VALUES (20, 0);"
        "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES "
        "(20, 0, 51, 'Источник финансирования'), (20, 1, 29, 'Экономическая классификация'), "
        "(20, 2, 7, 'Счет')");
    g_cardNumbers = {55};
    ASSERT_EQ(Call<matching::f_MatchCards_>(uint8_t{1}), 1);
    EXPECT_EQ(
        Cards(),
        (std::vector<std::string>{"55||БЮДЖЕТ(ИСТОЧНИК ФИНА|Бюджет(Источник финансирования+Экономическая класс|3"}));
}

// Budget 700 of the fixture, and budget 701 of a second structure with the same receivers, card and
// lines: each structure's lines are matched by a budget of its own.
TEST_F(BudgetCardMatching, EveryStructureWithPlanLinesGetsItsItems) {
    Database().Execute("INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_CdUsr) VALUES (1, 21, 1), (1, 9, 1)");
    fixtures::BudgetFixtureShape shape;
    shape.levels = {{fixtures::kKindKekv, 3, 0}, {1001, 2, 0}};
    shape.start = values::MakeDate(1, 4, 2024);
    shape.planShare = 1;
    fixtures::BudgetFixture budget;
    ASSERT_EQ(fixtures::WriteBudgetFixture(Database(), shape, budget), "");
    const std::string structure = std::to_string(budget.structure);
    // Setting BdjP_Anl to 0 unmatches the lines of budget 700, and those copied to 701 are written
    // with 0 as well. Structure 990 takes over the card of the first, so the two differ only by
    // their own numbers.
    Database().Execute(
        "UPDATE BdjParam SET BdjP_Anl = 0;"
        "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_PerTypG, BdjStr_PerTypP, BdjStr_AnlCrd, BdjStr_Val) SELECT 990, "
        "BdjStr_PerTypG, BdjStr_PerTypP, BdjStr_AnlCrd, BdjStr_Val FROM BdjStr WHERE BdjStr_Rcd = " +
        structure +
        ";"
        "INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) SELECT 990, BdjSR_RcvNpp, "
        "BdjSR_Rcv, BdjSR_Nm FROM BdjStrRcv WHERE BdjStr_Rcd = " +
        structure +
        ";"
        "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_DatStart, Bdj_DatEnd) SELECT 701, 990, Bdj_DatStart, "
        "Bdj_DatEnd FROM Bdj WHERE Bdj_Rcd = 700;"
        "INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd, BdjP_Anl) SELECT "
        "701, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, 0, 0 FROM BdjParam WHERE Bdj_Rcd = 700");
    // A comparison yields 1 or 0 in SQLite, so the sum counts the lines still without an item; the
    // total beside it shows that matching neither adds nor drops lines.
    const auto unmatched = [&] {
        return Rows("SELECT Bdj_Rcd, SUM(BdjP_Anl = 0), COUNT(*) FROM BdjParam GROUP BY Bdj_Rcd ORDER BY 1", 3);
    };
    // Makes sure that all 18 lines of each budget start unmatched; otherwise the final check could
    // pass without the routine having done anything.
    ASSERT_EQ(unmatched(), (std::vector<std::string>{"700|18|18", "701|18|18"}));
    ASSERT_EQ(Call<matching::f_MatchPlans_>(uint8_t{1}), 1);
    EXPECT_EQ(unmatched(), (std::vector<std::string>{"700|0|18", "701|0|18"}));
}

TEST_F(BudgetCardMatching, ActualisationCarriesThePlanOfTheCanonicalArticlesPathOnlyWhenThereIsOne) {
    struct Case {
        const char* what;
        const char* articleCode;
        int64_t plan;
        int32_t undo;
    };
    const Case cases[] = {
        {"article 2 is canonical", "1.1", 700, 2},
        {"no article has a dotted code", "11", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refilled for each case so that the code of article 2 is the only difference; article 5
        // has the undotted code 9 in both.
        Database().Execute(std::string("DELETE FROM SprSpp; INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSP_CdSpr, "
                                       "SprSP_Grp) VALUES (2, '") +
                           c.articleCode + "', 1, 0), (5, '9', 1, 0)");
        // Starts at a value neither case expects, so the 0 of the second case shows that the
        // routine wrote it.
        int32_t undo = -1;
        EXPECT_EQ(Call<matching::f_ActualiseLevel_>(&undo), c.plan);
        EXPECT_EQ(undo, c.undo);
    }
}

}  // namespace
}  // namespace velta::test
