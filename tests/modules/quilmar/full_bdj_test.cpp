// The full-budget window builds its tree from its structure's receivers through TestQuilmarRoutines:
// one level per receiver, each level's elements ordered by justified code with their group chains.
#include <algorithm>
#include <string>
#include <vector>

#include "answers/answered_values.h"
#include "full_bdj_routines.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "storage/schema_files.h"
#include "tree_keys.h"

namespace velta::test {
namespace {

namespace test_quilmar_full_bdj = decl::test_quilmar_full_bdj;

// Writes a budget structure and its references into the work database, has the window build its
// tree from them, and compares the text that comes back. SetUp loads articles for receiver kind 10
// and centres for kind 33. Receivers then adds a structure's rows, and Build runs the window on
// it, so the rows have to be written before Build is called. Further rows inserted by a test, such
// as accordances or dotted codes, are read from the same database.
class BudgetBuildTree : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        // Cash-flow articles: group 1 holds 11, 12 and group 2, which holds 13 (code 100); 14 shares 11's
        // code; 40 lies under group 41, whose group 42 the reference lacks. Responsibility centres 5, 6.
        Database().Execute(
            "INSERT INTO SprSpp (SprSp_Rcd, SprSP_Grp, SprSp_Cd, SprSp_Nm) VALUES (1, 0, '1', 'Group'), "
            "(11, 1, '11', 'Eleven'), (12, 1, '12', 'Twelve'), (2, 1, '2', 'Sub'), (13, 2, '100', 'Deep'), "
            "(14, 0, '11', 'Same code'), (20, 0, '20', 'Twenty'), (41, 42, '41', 'Lost group'), (40, 41, '40', "
            "'Lost');"
            "INSERT INTO CelmonOtv (CelmonOtv_Rcd, CelmonOtv_Par, CelmonOtv_KrCd, CelmonOtv_Nm) VALUES "
            "(5, 0, 'A', 'Top'), (6, 0, 'B', 'Desk');");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    void Receivers(int32_t structure, const std::vector<int>& kinds) {
        // Rows are numbered from 1 while names count from 0: kinds 10 and 33 give row 1 "R0" and
        // row 2 "R1". The tree's level 0 is therefore row 1.
        for (size_t i = 0; i < kinds.size(); ++i)
            Database().Execute("INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv, BdjSR_Nm) VALUES (" +
                               std::to_string(structure) + ", " + std::to_string(i + 1) + ", " +
                               std::to_string(kinds[i]) + ", 'R" + std::to_string(i) + "')");
    }
    // Answers the result together with the text, since a failed build can still show some levels.
    std::pair<int32_t, std::string> Build(int32_t structure, int32_t byName = 0) {
        char text[4096] = {};
        const int32_t built =
            Call<test_quilmar_full_bdj::f_FullBdjTree_>(structure, byName, text, uint32_t{sizeof text});
        return {built, text};
    }
};

TEST_F(BudgetBuildTree, LevelsFollowTheReceiversWithElementsByJustifiedCodeAndTheirGroupChains) {
    Receivers(7, {10, 33});
    const auto [built, text] = Build(7);
    EXPECT_EQ(built, 1);
    // Justified codes sort by length first, so '100' comes last; as plain text it would come
    // first. 14 has the same code as 11 and follows it. The groups 1 and 2 appear as ancestry, not
    // as elements. 40 is absent, because its chain of groups breaks at 42.
    EXPECT_EQ(text,
              "11[1] 14[] 12[1] 20[] 13[2,1] \n"
              "5[] 6[] \n"
              "rcv 0 10 R0\n"
              "rcv 1 33 R1\n");
    EXPECT_TRUE(BoxTexts().empty());
}

// The accordance of the two receivers' kinds becomes the rule of their level pair; rows of other
// kinds, rows naming no element and a kind pair without rows make none.
TEST_F(BudgetBuildTree, TheReceiversAccordanceBecomesTheLinkRuleOfTheirLevels) {
    Receivers(7, {10, 33});
    // The first three rows make rules. The next two have a record of 0 on one side, (33, 10) is
    // the opposite direction, and kind 29 is not a receiver of this structure.
    Database().Execute(
        "INSERT INTO AnlAccord (AnlAc_SFrom, AnlAc_STo, AnlAc_SRFrom, AnlAc_SRTo) VALUES (10, 33, 11, 5), "
        "(10, 33, 11, 6), (10, 33, 13, 6), (10, 33, 12, 0), (10, 33, 0, 5), (33, 10, 5, 11), (10, 29, 11, 5)");
    // The key stands for the pair of level 0 with level 1. It is computed, so the test does not
    // depend on how the two levels are packed.
    const std::string key = std::to_string(budget::LinkRuleKey(0, 1));
    const auto [built, text] = Build(7);
    EXPECT_EQ(built, 1);
    // Article 11 admits both centres and 13 admits centre 6. Article 12, whose one row names no
    // centre, gets no rule line.
    EXPECT_EQ(text,
              "11[1] 14[] 12[1] 20[] 13[2,1] \n"
              "5[] 6[] \n"
              "rule " +
                  key +
                  " 11: 5 6\n"
                  "rule " +
                  key +
                  " 13: 6\n"
                  "rcv 0 10 R0\n"
                  "rcv 1 33 R1\n");
}

size_t LevelLines(const std::string& text) {
    size_t levels = 0;
    // Counts each line that does not begin with "rcv ". Rule lines would count as levels, so this
    // suits structures without accordance rows, as in the cases below.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        if (text.compare(start, 4, "rcv ") != 0) ++levels;
    return levels;
}

// A kind without a reference stops the build but leaves the level made before it. An empty
// reference still counts as built, yet leaves no level, not even the one for the articles. With 21
// receivers the build is refused before any level is made.
TEST_F(BudgetBuildTree, AStructureWithoutATreeAnswersAsItsReceiversAllow) {
    struct Case {
        const char* what;
        std::vector<int> kinds;
        int32_t built;
        size_t levels;
    };
    const Case cases[] = {
        {"no receivers", {}, 0, 0},
        {"a kind without a reference", {10, 12}, 0, 1},
        {"an empty reference", {10, 29}, 1, 0},
        {"more receivers than the tree has levels", std::vector<int>(21, 10), 0, 0},
    };
    int32_t structure = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A structure number of its own for each case, from 101 on, keeps the receivers of earlier
        // cases out of this tree.
        Receivers(++structure, c.kinds);
        const auto [built, text] = Build(structure);
        EXPECT_EQ(built, c.built);
        EXPECT_EQ(LevelLines(text), c.levels) << text;
    }
}

TEST_F(BudgetBuildTree, TheCanonicalArticlesAreTheFirstDottedOnesOfEachDictionaryAndParent) {
    // 52 is dropped because 51 comes first with the same dictionary and parent. 53 has another
    // parent and 54 another dictionary, so both stay. 55 has no dot in its code.
    Database().Execute(
        "INSERT INTO SprSpp (SprSp_Rcd, SprSP_Grp, SprSp_Cd, SprSp_Nm, SprSP_CdSpr) VALUES (51, 1, '5.1', 'a', 1), "
        "(52, 1, '5.2', 'b', 1), (53, 2, '5.3', 'c', 1), (54, 1, '5.4', 'd', 2), (55, 1, '55', 'e', 1)");
    uint32_t ids[8] = {};
    // The comparison below reads three ids, so a different count has to end the test here.
    ASSERT_EQ(Call<test_quilmar_full_bdj::f_CanonicalIds_>(ids, int32_t{8}), 3);
    EXPECT_EQ(std::vector<uint32_t>(ids, ids + 3), (std::vector<uint32_t>{51, 53, 54}));
}

TEST_F(BudgetBuildTree, QuickViewWithoutATreeTellsTheUserAndRunsNoForm) {
    // Kind 12 has no reference, so its tree cannot be built.
    Receivers(9, {12});
    EXPECT_EQ(Call<test_quilmar_full_bdj::f_FullBdjQuickView_>(int32_t{9}), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Внимание | Быстрый просмотр невозможен."}));
    // The window's form must not appear in any recorded interface call, which shows that the
    // refusal comes before the form is run.
    for (const std::string& ui : Host().transcript().Texts(host::Transcript::Kind::Ui))
        EXPECT_EQ(ui.find("wSelvanCObj"), std::string::npos) << ui;
}

}  // namespace
}  // namespace velta::test

namespace velta::test {
namespace {

// Day numbers.
constexpr uint16_t kOct1_2023 = 53599, kNov1_2023 = 53630, kNov30_2023 = 53659, kDec31_2023 = 53690, kJan1 = 53691,
                   kFeb1 = 53722, kFeb10 = 53731, kFeb29 = 53750, kMar1 = 53751, kMar15 = 53765, kApr1 = 53782,
                   kMay15 = 53826, kJun30 = 53872, kJul1 = 53873, kMay1 = 53812, kMay31 = 53842, kJul10 = 53882,
                   kAug8 = 53911, kDec31 = 54056;

using decl::test_quilmar_full_bdj::SaveRequest;

// Budget 5 exists; the kernel draws 6 for a new one, whose stale placement rows are there already.
class BudgetSave : public QuilmarTest {
protected:
    // The placement row of budget 6 is there before that budget exists. A first save has to remove
    // it, or it would show up among the new budget's own placements.
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Database().Execute(
            "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Nmr, Bdj_Add) VALUES (5, 10, 'Б-5', '');"
            "INSERT INTO BdjPlcRcv (Bdj_Rcd, BdjSR_Rcv, BdjSR_Place, BdjPR_AnlRcd) VALUES (6, 33, 1, 9), "
            "(5, 10, 1, 8);");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    // Two April cells and three placements. Kind 29 has flag 0, and the tests expect no row for
    // it.
    static SaveRequest NewBudget() {
        return {.budget = 0,
                .structure = 10,
                .newBudget = 1,
                .saves = 1,
                .cells = {{77, 1234}, {78, 50}},
                .placements = {{10, 1, 100}, {29, 0, 200}, {43, 1, 300}}};
    }
    // Works on a copy: the caller's request stays as it was, and the answer carries the fields
    // filled in by the procedure.
    SaveRequest Save(SaveRequest request) {
        Call<decl::test_quilmar_full_bdj::f_FullBdjSave_>(&request);
        return request;
    }
    std::vector<std::string> Headers() {
        return QueryRows(Database(),
                         "SELECT Bdj_Rcd, BdjStr_Rcd, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr, Bdj_Add FROM Bdj "
                         "ORDER BY Bdj_Rcd",
                         6);
    }
    std::vector<std::string> Placements() {
        return QueryRows(Database(),
                         "SELECT Bdj_Rcd, BdjSR_Rcv, BdjSR_Place, BdjPR_AnlRcd FROM BdjPlcRcv ORDER BY "
                         "Bdj_Rcd, BdjSR_Rcv",
                         4);
    }
    std::vector<std::string> Plans() {
        return QueryRows(Database(), "SELECT Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_Sm FROM BdjParam ORDER BY BdjCh_Rcd",
                         4);
    }
};

TEST_F(BudgetSave, ANewBudgetTakesTheKernelsNumberOnceAndItsCellsAreQueuedOnce) {
    SaveRequest request = NewBudget();
    // The second save runs on the same window with a changed addition. It must update budget 6,
    // not draw another number.
    request.saves = 2;
    const SaveRequest saved = Save(request);
    EXPECT_EQ(saved.results[0], 1);
    EXPECT_EQ(saved.results[1], 1) << "the second save updates";
    EXPECT_EQ(saved.budgetAfter, 6);
    // Budget 5 was inserted without dates and shows day number 0. Day 1 is 1 January 1877,
    // counting back from 53691 for 1 January 2024, so 0 is the day before it.
    EXPECT_EQ(Headers(),
              (std::vector<std::string>{"5|10|1876-12-31|1876-12-31|Б-5|", "6|10|2024-01-01|2024-12-31|Б-9|второе"}));
    // The stale row of kind 33 is gone, kind 29 was not written, and budget 5 keeps its own row.
    EXPECT_EQ(Placements(), (std::vector<std::string>{"5|10|1|8", "6|10|1|100", "6|43|1|300"}));
    EXPECT_EQ(saved.queued, 2) << "one entry per cell, not per save";
    EXPECT_EQ(saved.committed, 1);
    // Cells are held in the accounting currency's cents and written with 6 decimals.
    EXPECT_EQ(Plans(), (std::vector<std::string>{"6|77|2024-04-01|12340000", "6|78|2024-04-01|500000"}));
}

TEST_F(BudgetSave, CellsAreScaledByTheAccountingCurrencysDecimals) {
    // With 3 decimals the amount 1234 means 1.234 and is written with 6 decimals as 1234000, a
    // factor of 1,000. The test above inserts no such row and gets a factor of 10,000.
    Database().Execute("INSERT INTO SVal (Val_Cd, Val_Mn) VALUES (" +
                       std::to_string(Host().systemInfo().nationalCurrency) + ", 3)");
    EXPECT_EQ(Save(NewBudget()).committed, 1);
    EXPECT_EQ(Plans(), (std::vector<std::string>{"6|77|2024-04-01|1234000", "6|78|2024-04-01|50000"}));
}

TEST_F(BudgetSave, ASavedBudgetIsUpdatedAndANewOneWithoutCellsQueuesNothing) {
    SaveRequest existing = NewBudget();
    existing.budget = 5;
    // Both the number and this flag say that the budget exists, so the save updates row 5.
    existing.newBudget = 0;
    const SaveRequest updated = Save(existing);
    EXPECT_EQ(updated.results[0], 1);
    // The request still has its two cells, but saving an existing budget puts none of them on the
    // undo stack.
    EXPECT_EQ(updated.queued, 0);
    // Committing an empty stack answers 0, so this is not a sign of a failed save.
    EXPECT_EQ(updated.committed, 0);
    EXPECT_EQ(Headers(), (std::vector<std::string>{"5|10|2024-01-01|2024-12-31|Б-9|первое"}));

    SaveRequest empty = NewBudget();
    empty.cells[0][0] = 0;
    const SaveRequest saved = Save(empty);
    EXPECT_EQ(saved.results[0], 1);
    EXPECT_EQ(saved.budgetAfter, 6);
    EXPECT_EQ(saved.queued, 0);
    EXPECT_EQ(Headers().size(), 2U);
}

TEST_F(BudgetSave, AFailingPlacementLeavesHeaderAndPlacementsAsTheyWere) {
    // Refuses kind 43 alone. Kind 10 would be accepted, so a save that kept part of its work would
    // leave a header or a placement behind.
    Database().Execute(
        "CREATE TRIGGER RefusePlace BEFORE INSERT ON BdjPlcRcv WHEN NEW.BdjSR_Rcv = 43 BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    // Taken after the trigger is created and before the save, to compare the whole tables
    // afterwards.
    const std::vector<std::string> headers = Headers();
    const std::vector<std::string> placements = Placements();
    const SaveRequest saved = Save(NewBudget());
    EXPECT_EQ(saved.results[0], 0);
    // The window must go back to budget 0. If it kept 6, a later save would try to update a row
    // that was never written.
    EXPECT_EQ(saved.budgetAfter, 0) << "no number without its row";
    EXPECT_EQ(saved.queued, 0);
    EXPECT_EQ(Headers(), headers);
    EXPECT_EQ(Placements(), placements);
    // The user is told once, not once for each statement that was undone.
    EXPECT_EQ(Boxes().size(), 1U);
}

// Types 101 to 104 widen the day to its month, quarter, half-year or year: 15 May under 102 gives
// 1 April to 30 June. Types 100 and 105 keep the start already set and take the day as the end,
// even when 10 February then lies before 1 March.
TEST_F(BudgetSave, ThePeriodOfADayFollowsThePeriodType) {
    struct Case {
        int32_t type;
        uint16_t date, begin, end;
    };
    const Case cases[] = {
        {101, kFeb10, kFeb1, kFeb29}, {101, kNov30_2023, kNov1_2023, kNov30_2023},
        {102, kMay15, kApr1, kJun30}, {102, kNov30_2023, kOct1_2023, kDec31_2023},
        {103, kJul10, kJul1, kDec31}, {103, kFeb29, kJan1, kJun30},
        {104, kAug8, kJan1, kDec31},  {100, kMay15, kMar1, kMay15},
        {105, kFeb10, kMar1, kFeb10},
    };
    for (const Case& c : cases) {
        uint16_t begin = 0;
        uint16_t end = 0;
        // The start day is 15 March, which the procedure first turns into the month from 1 March.
        // That is the start kept by types 100 and 105.
        Call<decl::test_quilmar_full_bdj::f_FullBdjPeriod_>(c.type, kMar15, c.date, &begin, &end);
        EXPECT_EQ(begin, c.begin) << c.type << " " << c.date;
        EXPECT_EQ(end, c.end) << c.type << " " << c.date;
    }
}

}  // namespace
}  // namespace velta::test

namespace velta::test {
namespace {

using decl::test_quilmar_full_bdj::HeaderFields;

// Structure 10 plans a year by months in currency 2; budget 1 of it starts 15 March 2024 in journal 5,
// budget 3's structure 99 is missing.
class BudgetHeaderFields : public QuilmarTest {
protected:
    // The same journal 5 has two sources with different texts: the row in JR and the values
    // answered for PORVEK6.s_JR_ReadD_. The text in a header therefore tells which of them was
    // used.
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Database().Execute(
            "INSERT INTO JR (JR_Rcd, JR_Cd, JR_Nm) VALUES (5, '  07', 'Бюджетный');"
            "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_Cd, BdjStr_Nm, BdjStr_Grp, BdjStr_Type, BdjStr_PerTypG, "
            "BdjStr_PerTypP, BdjStr_Val) VALUES (10, 'S10', 'Структура', 4, 1, 104, 101, 2);"
            "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Jrn, Bdj_DatStart, Bdj_Nmr, Bdj_Add, Bdj_Tmpl, Bdj_CO, "
            "Bdj_Cntr, Bdj_Stat) VALUES (1, 10, 5, '2024-03-15', 'Б-1', 'прим', 2, 3, 7, 1),"
            "(3, 99, 0, '2024-01-01', 'Б-3', '', 0, 0, 0, 0);");
        host::SetAnsweredValues("PORVEK6.s_JR_ReadD_", {"КО", "Кассовые ордера"});
        host::SetAnsweredValues("RUMBEL.f_GetDogOtv_", {"О-12", "Відділ освіти"});
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    // The journal and centre passed are the same for every budget, so differences between headers
    // come from the budget and its structure.
    HeaderFields Read(int32_t budget, int32_t structure) {
        HeaderFields fields{};
        Call<decl::test_quilmar_full_bdj::f_FullBdjHeader_>(budget, structure, int16_t{5}, int16_t{12}, &fields);
        return fields;
    }
};

TEST_F(BudgetHeaderFields, ASavedBudgetTakesItsHeaderAndANewOneItsJournalAndPeriod) {
    const HeaderFields saved = Read(1, 10);
    // The window was set to months beforehand. 104 comes from the structure and replaces that.
    EXPECT_EQ(saved.periodType, 104);
    // The budget starts on 15 March, but the period covers the whole year that holds this day.
    EXPECT_EQ(std::make_pair(saved.start, saved.end), std::make_pair(kJan1, kDec31));
    EXPECT_STREQ(saved.number, "Б-1");
    EXPECT_STREQ(saved.addition, "прим");
    // Stored as '  07': the leading spaces are removed on the way to the header.
    EXPECT_STREQ(saved.journalCode, "07");
    EXPECT_STREQ(saved.journalName, "Бюджетный");
    EXPECT_STREQ(saved.centreCode, "О-12");
    EXPECT_STREQ(saved.centreName, "Відділ освіти");
    EXPECT_EQ(saved.group, 30);
    EXPECT_EQ(std::make_pair(saved.structureType, saved.status), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(saved.horizon, saved.columnPeriod), std::make_pair(104, 101));
    // The data keep the budget's own first day, unlike the period, which is widened to the year.
    EXPECT_EQ(saved.dataStart, kMar15);
    EXPECT_EQ(saved.currency, 2);

    const HeaderFields created = Read(0, 10);
    EXPECT_STREQ(created.number, "");
    // Without a saved row the journal's texts come from the answered values, not from JR.
    EXPECT_STREQ(created.journalCode, "КО");
    EXPECT_STREQ(created.journalName, "Кассовые ордера");
    // The month set before was 1 to 31 May 2024. Switching to the structure's yearly type widens
    // it to the year around it.
    EXPECT_EQ(std::make_pair(created.start, created.end), std::make_pair(kJan1, kDec31)) << "the year of 31 May";
    // With no start day stored, the data begin where the period begins.
    EXPECT_EQ(created.dataStart, kJan1);
}

// Budget 3 has a row with the number 'Б-3', but its structure is missing. The number stays empty,
// so the part that could be read is not taken over either.
TEST_F(BudgetHeaderFields, AHeaderThatCannotBeReadLeavesTheFields) {
    const HeaderFields fields = Read(3, 99);
    // Type and period are still the month of 15 May that was set before the header was read.
    EXPECT_EQ(fields.periodType, 101);
    EXPECT_EQ(std::make_pair(fields.start, fields.end), std::make_pair(kMay1, kMay31));
    EXPECT_STREQ(fields.number, "");
    EXPECT_EQ(fields.horizon, 0);
}

}  // namespace
}  // namespace velta::test
