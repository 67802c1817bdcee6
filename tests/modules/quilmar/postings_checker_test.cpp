// The postings checker through TestQuilmarRoutines over a synthetic budget: budget 700 of a quarter of
// months from 01.04.2009, one level of two items, debit account 945 and credit account 946 in its
// scheme, checked, numbered "15" under the structure "Смета", with a state-0 posting of 40.00 on the
// first item on 10.06.2009.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/budget_fixtures.h"
#include "matching_routines_exports.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "storage/schema_files.h"
#include "values/dates.h"
#include "velta/abi/forms.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace checker = decl::test_quilmar_checker;

constexpr int64_t kHundred = 100'000'000;  // 100.00 with 6 decimals
constexpr int64_t kCents = 10'000;
const std::string kDebitExcess = "Внимание | Сумма ДТ счета, бюджета: №15 - Смета, превышает плановую ";
const std::string kBothExcess = "Внимание | Сумма ДТКТ счетов,бюджета: №15 - Смета, превышает плановую ";

class BudgetPostingsChecker : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Database().Execute("INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_CdUsr) VALUES (1, 21, 1)");
        fixtures::BudgetFixtureShape shape;
        shape.levels = {{fixtures::kKindKekv, 2, 0}};
        shape.start = values::MakeDate(1, 4, 2009);
        shape.planShare = 1;
        fixtures::BudgetFixture budget;
        ASSERT_EQ(fixtures::WriteBudgetFixture(Database(), shape, budget), "");
        const std::vector<std::string> items =
            QueryRows(Database(), "SELECT XANL_RCD FROM XANL WHERE XAnl_CdCrd = 30 AND XAnl_Lvl = 1 ORDER BY 1", 1);
        ASSERT_EQ(items.size(), 2U);
        first_ = std::stoll(items[0]);
        second_ = std::stoll(items[1]);
        Database().Execute(
            "UPDATE Bdj SET Bdj_IsCheck = 1, Bdj_Nmr = '15' WHERE Bdj_Rcd = 700;"
            "UPDATE BdjStr SET BdjStr_Nm = 'Смета';"
            "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr, Bdj_IsCheck) VALUES "
            "(701, 5, '2009-04-01', '2009-06-30', '16', 0);"
            "INSERT INTO SrdPrw (Srd_Rcd, Srd_Stt, Srd_Dat, Srd_DatPer, Prw_Dt, Prw_Kt, Prw_RcdCrdDt, Prw_RcdCrdKt, "
            "Prw_Val, Prw_ValCur, Prw_Sm) VALUES (1, 0, '2009-06-10', '2009-06-10', 945, 999, " +
            std::to_string(first_) + ", 0, 0, 1.0, 40.0)");
        SetJunePlan(700, 150);
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    void SetJunePlan(int32_t budget, int64_t plan) {
        Database().Execute("UPDATE BdjParam SET BdjP_Sm = " + std::to_string(plan * 1'000'000) +
                           " WHERE BdjP_DateB = '2009-06-01' AND Bdj_Rcd = " + std::to_string(budget));
    }
    checker::CheckerRequest Posting(int64_t creditItem, uint16_t date = values::MakeDate(26, 6, 2009)) const {
        return {0, 0, 945, 948, first_, creditItem, date, kHundred, 0};
    }
    checker::CheckerView Check(const checker::CheckerRequest& request) {
        checker::CheckerView view{};
        EXPECT_EQ(Call<checker::f_PostingsChecker_>(&request, &view), 1);
        return view;
    }

    int64_t first_ = 0;
    int64_t second_ = 0;
};

TEST_F(BudgetPostingsChecker, BeforeInitRunTellsSoAndAnswers0) {
    checker::CheckerRequest request = Posting(second_);
    request.runFirst = 1;
    EXPECT_EQ(Check(request).runAnswer, 0);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().front(), "Ошибка | Не проинициализирована таблица!\nВызовите функцию Init()");
}

// The plan is the June plan of the first item's row, the fact its June postings on the debit line; the
// credit account 948 is outside the scheme and its side is left out.
TEST_F(BudgetPostingsChecker, ThePostingIsHeldAgainstThePeriodsPlanOfItsItemsRow) {
    struct Case {
        const char* what;
        int64_t junePlan;
        bool sameItems;
        std::vector<std::string> boxes;
        int32_t exceeded;
    };
    const Case cases[] = {
        {"within the plan", 150, false, {}, 0},
        {"over the plan", 120, false, {kDebitExcess}, 1},
        {"both sides on one item count the amount twice", 150, true, {kBothExcess}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetJunePlan(700, c.junePlan);
        Host().transcript().Clear();
        const checker::CheckerView view = Check(Posting(c.sameItems ? first_ : second_));
        ASSERT_EQ(view.listed, 1);
        EXPECT_EQ(view.budgets[0], 700);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(view.exceeded, c.exceeded);
        const int64_t fact = 140 * kCents * 100;
        const int64_t plan = c.junePlan * kCents * 100;
        EXPECT_EQ(std::vector<int64_t>(view.sums, view.sums + 6),
                  (std::vector<int64_t>{plan, fact, plan - fact, 0, 0, 0}));
        EXPECT_EQ(std::vector<std::string>(std::begin(view.captions), std::end(view.captions)),
                  (std::vector<std::string>{"Сумма плана дебита", "Сумма факта дебита", "Сумма отклонения дебита",
                                            "Сумма плана кредита", "Сумма факта кредита", "Сумма отклонения кредита"}));
    }
}

TEST_F(BudgetPostingsChecker, APostingOutsideEveryCheckedBudgetFindsNone) {
    const checker::CheckerView view = Check(Posting(second_, values::MakeDate(26, 6, 2010)));
    EXPECT_EQ(view.listed, 0);
    EXPECT_EQ(view.exceeded, 0);
    EXPECT_TRUE(BoxTexts().empty());
}

// Budget 702 of journal 3, checked too, keeps within its plan after 700 exceeded its own; the journal
// filter starts at all journals.
TEST_F(BudgetPostingsChecker, AnExcessOfAnyBudgetIsTheAnswerEvenWhenTheLastKeepsWithinItsPlan) {
    Database().Execute(
        "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr, Bdj_IsCheck, Bdj_Jrn) VALUES "
        "(702, 5, '2009-04-01', '2009-06-30', '17', 1, 3);"
        "INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd) SELECT 702, BdjCh_Rcd, "
        "BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd FROM BdjParam WHERE Bdj_Rcd = 700");
    SetJunePlan(700, 120);
    const checker::CheckerView view = Check(Posting(second_));
    EXPECT_EQ(view.listed, 2);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kDebitExcess}));
    EXPECT_EQ(view.exceeded, 1);
}

// The dialog shows the budgets once it is open, each row with its number, its structure's code and name
// and its debit plan, fact and deviation; picking one opens it in the full-budget window.
TEST_F(BudgetPostingsChecker, TheDialogShowsTheBudgetsAndAPickedOneOpensInTheFullBudgetWindow) {
    host::UiScript& script = Host().windows().script();
    script.ExpectCell("0x1", "15").ExpectCell("0x2", "S5").ExpectCell("0x3", "Смета");
    script.ExpectCell("0x5", "150.000000").ExpectCell("0x6", "140.000000").ExpectCell("0x7", "10.000000");
    script.Select("budgets", 1);
    // The first close ends the budget's window, the second the dialog.
    script.Close().Close();
    checker::CheckerRequest request = Posting(second_);
    request.runAfter = 1;
    EXPECT_EQ(Check(request).runAfterAnswer, kEventCancel);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    const std::vector<std::string> calls = Calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& text) {
        return text.find("FIN\\wSelvanCObj") != std::string::npos;
    })) << "the budget's window was not run";
}

TEST_F(BudgetPostingsChecker, ANewCheckerNeverTakesTheStatementNameOfOneStillOpen) {
    char text[64] = "";
    ASSERT_EQ(Call<checker::f_CheckerStatements_>(text, int32_t{sizeof text}), 1);
    std::istringstream names(text);
    std::string first, second, third;
    names >> first >> second >> third;
    EXPECT_EQ(first.rfind("qwBdj", 0), 0U) << text;
    EXPECT_NE(third, second) << text;
    EXPECT_NE(third, first) << text;
}

}  // namespace
}  // namespace velta::test
