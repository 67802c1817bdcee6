// A budget controlled by another: its plan edits are checked against the controlling budget's plan of
// the same line within the control period, less what the other controlled budgets plan there.
#include <string>
#include <vector>

#include "control_routines.h"
#include "quilmar_fixture.h"
#include "storage/schema_files.h"
#include "tree_keys.h"

namespace velta::test {
namespace {

using decl::test_quilmar_control::ControlRequest;

// Day numbers of 2024.
constexpr uint16_t kJan1 = 53691, kMar1 = 53751, kMar5 = 53755, kMar20 = 53770, kMar31 = 53781, kApr5 = 53786,
                   kJun30 = 53872, kDec31 = 54056;
// Receiver kinds for the structures' levels; the ids in a path, such as fund 1 and article 10, are
// elements of these kinds.
constexpr uint16_t kFund = 40, kArticle = 41, kOther = 42, kCentre = 43;

// The fold depends on order: K(1, 10) and K(10, 1) are different keys, which is why a budget with
// swapped levels stores the same line under another key.
uint32_t K(uint32_t fund, uint32_t article) { return budget::CrcStep(budget::CrcStep(0, fund), article); }

// Budget 800 controls 701, 702 (the edited one) and 703, whose structure holds the two receivers the
// other way round. 800 plans 1000 on fund 1, article 10 in March; 701 600 there and 30 over the first
// quarter, which does not lie within March; 702 50; 703 70 under its own key of that line.
class ControlledBudget : public QuilmarTest {
protected:
    // The service has to be started before Database() can reach its connection, and the schema
    // tables must exist before the rows are inserted.
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        // Horizon 104 is a year and columns 101 are months, so a range within March is controlled
        // over the whole of March.
        Structure(6, {kFund, kArticle}, 104, 101);
        Structure(5, {kFund, kArticle});
        Structure(7, {kArticle, kFund});
        Budget(800, 6, 0);
        for (int32_t controlled : {701, 702}) Budget(controlled, 5, 800);
        // Structure 7 puts the article first, so finding this budget's plan needs the key
        // translated from the controlling budget's level order.
        Budget(703, 7, 800);
        Plan(800, K(1, 10), "2024-03-01", "2024-03-31", 1000);
        Plan(701, K(1, 10), "2024-03-01", "2024-03-31", 600);
        // Shares March with the control period but starts in January, so it must stay out of the
        // sum.
        Plan(701, K(1, 10), "2024-01-01", "2024-03-31", 30);
        Plan(702, K(1, 10), "2024-03-01", "2024-03-31", 50);
        // The same line as K(1, 10) above, keyed article first.
        Plan(703, K(10, 1), "2024-03-01", "2024-03-31", 70);
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    // Receivers become levels 1, 2 and so on in the order of the vector, so the order given here
    // decides how the budget's line keys are folded.
    void Structure(int32_t structure, const std::vector<uint16_t>& receivers, int32_t horizon = 104,
                   int32_t columns = 101) {
        Database().Execute("INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_PerTypG, BdjStr_PerTypP) VALUES (" +
                           std::to_string(structure) + ", " + std::to_string(horizon) + ", " + std::to_string(columns) +
                           ")");
        for (size_t level = 0; level < receivers.size(); ++level)
            Database().Execute("INSERT INTO BdjStrRcv (BdjStr_Rcd, BdjSR_RcvNpp, BdjSR_Rcv) VALUES (" +
                               std::to_string(structure) + ", " + std::to_string(level + 1) + ", " +
                               std::to_string(receivers[level]) + ")");
    }
    // Every budget runs through the whole of 2024. A controlling number of 0 means that no budget
    // controls this one.
    void Budget(int32_t budget, int32_t structure, int32_t controlling) {
        Database().Execute("INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Cntr, Bdj_DatStart, Bdj_DatEnd) VALUES (" +
                           std::to_string(budget) + ", " + std::to_string(structure) + ", " +
                           std::to_string(controlling) + ", '2024-01-01', '2024-12-31')");
    }
    // The key goes into the statement as a signed number, so a checksum of 2^31 or more is written
    // as a negative one. Amounts are stored in millionths: 1000 units become 1000000000.
    void Plan(int32_t budget, uint32_t line, const char* from, const char* to, int64_t units) {
        Database().Execute(
            "INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd) "
            "VALUES (" +
            std::to_string(budget) + ", " + std::to_string(static_cast<int32_t>(line)) + ", '" + from + "', '" + to +
            "', " + std::to_string(units * 1000000) + ", 0)");
    }
    // Levels the path does not fill stay 0, which ends it. The path may hold at most the four
    // levels of the request's array. The default range, 5 to 20 March, lies inside one month.
    static ControlRequest Request(int32_t controlling, int32_t edited, std::vector<uint32_t> path,
                                  uint16_t from = kMar5, uint16_t to = kMar20) {
        ControlRequest request{.controlling = controlling, .edited = edited, .from = from, .to = to};
        for (size_t level = 0; level < path.size(); ++level) request.path[level] = path[level];
        return request;
    }
    // The request is taken by value, so the routine writes its answers into this copy and the
    // caller's request can be used again.
    ControlRequest Run(ControlRequest request) {
        EXPECT_EQ(Call<decl::test_quilmar_control::f_ControlSums_>(&request), 1) << request.error;
        return request;
    }
    // The counterpart of Run for requests that must answer 0.
    std::string Refusal(ControlRequest request) {
        EXPECT_EQ(Call<decl::test_quilmar_control::f_ControlSums_>(&request), 0);
        return request.error;
    }
};

TEST_F(ControlledBudget, TheOtherControlledBudgetsPlansWithinTheControlPeriodMeetTheControllingPlan) {
    const ControlRequest sums = Run(Request(800, 702, {1, 10}));
    EXPECT_EQ(sums.controllingSum, 1000'000000);
    // 600 of budget 701 and 70 of budget 703 make 670. The edited budget's own 50 and the
    // quarter's 30 are left out.
    EXPECT_EQ(sums.controlledSum, 670'000000) << "701's March and 703's line, not 702's own nor the quarter";
    EXPECT_EQ(sums.periodStart, kMar1);
    EXPECT_EQ(sums.periodEnd, kMar31);
}

// A new budget names its receivers in level order; an ordered set of the receiver ids would read
// article before fund here and ask for another line.
TEST_F(ControlledBudget, ANewBudgetsReceiversKeepTheirLevelOrder) {
    // The path follows the edited budget's own levels, here article 10 and then fund 1, and the
    // controlling plan is still found under K(1, 10).
    ControlRequest request = Request(800, 0, {10, 1});
    request.receivers[0] = kArticle;
    request.receivers[1] = kFund;
    const ControlRequest sums = Run(request);
    EXPECT_EQ(sums.controllingSum, 1000'000000);
    // Edited budget 0 has no saved plan to leave out, so 702's 50 joins the sum: 600 + 50 + 70 =
    // 720.
    EXPECT_EQ(sums.controlledSum, 720'000000) << "every saved budget is another one";
}

// Structures that do not map level for level refuse: the edited structure lacks a controlling receiver,
// holds one more level, or another controlled budget's does.
TEST_F(ControlledBudget, StructuresThatDoNotMapLevelForLevelRefuse) {
    Structure(8, {kFund, kOther});
    Structure(9, {kFund, kArticle, kCentre});
    Budget(704, 8, 0);
    Budget(705, 9, 0);
    // Budget 810 controls one budget that maps, 711, and one that does not, 712. Editing 711 must
    // still be refused because of 712; 820 below repeats this with a sibling that has one level
    // too many.
    Budget(810, 6, 0);
    Budget(711, 5, 810);
    Budget(712, 8, 810);
    Budget(820, 6, 0);
    Budget(721, 9, 820);
    Budget(722, 5, 820);
    Plan(810, K(1, 10), "2024-03-01", "2024-03-31", 1000);
    Plan(820, K(1, 10), "2024-03-01", "2024-03-31", 1000);
    struct Case {
        const char* what;
        ControlRequest request;
    };
    const Case cases[] = {
        {"the edited budget lacks a receiver", Request(800, 0, {1, 10})},
        {"the edited budget has a level more", Request(800, 0, {1, 10, 5})},
        {"another controlled budget lacks a receiver", Request(810, 711, {1, 10})},
        {"another controlled budget has a level more", Request(820, 722, {1, 10})},
    };
    // Request() takes no receivers, so the two new budgets get theirs on copies of their cases.
    ControlRequest lacking = cases[0].request;
    lacking.receivers[0] = kFund;
    lacking.receivers[1] = kOther;
    ControlRequest longer = cases[1].request;
    longer.receivers[0] = kFund;
    longer.receivers[1] = kArticle;
    longer.receivers[2] = kCentre;
    // Must keep the order of the cases above, because the trace takes its name from there by
    // index.
    const ControlRequest requests[] = {lacking, longer, cases[2].request, cases[3].request};
    for (size_t i = 0; i < std::size(requests); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(Refusal(requests[i]), "Ошибка формирования структуры линковки контролируемых бюджетов");
    }
}

// A range gets a control period when one column period holds it whole: 20 March to 5 April crosses
// a month and a quarter, but fits the first half-year. With no such period both ends are 0.
TEST_F(ControlledBudget, TheControlPeriodIsTheColumnPeriodOfTheHorizonThatHoldsTheWholeRange) {
    struct Case {
        const char* what;
        int32_t horizon, columns;
        uint16_t from, to;
        uint16_t start, end;  // 0: none
    };
    const Case cases[] = {
        {"months of a year, within March", 104, 101, kMar5, kMar20, kMar1, kMar31},
        {"months of a month", 101, 101, kMar5, kMar20, 0, 0},
        {"months across two", 104, 101, kMar20, kApr5, 0, 0},
        {"quarters across two", 104, 102, kMar20, kApr5, 0, 0},
        {"half-years", 104, 103, kMar20, kApr5, kJan1, kJun30},
        {"a year", 104, 104, kMar20, kApr5, kJan1, kDec31},
        {"after the horizon", 104, 101, static_cast<uint16_t>(kDec31 + 5), static_cast<uint16_t>(kDec31 + 6), 0, 0},
    };
    // Each case gets a fresh number, used for both the budget and its structure, so plans of
    // earlier cases cannot mix in.
    int32_t controlling = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++controlling;
        Structure(controlling, {kFund, kArticle}, c.horizon, c.columns);
        Budget(controlling, controlling, 0);
        // A plan for the whole year fits within no shorter period, so a sum of 5 proves that the
        // control period was the full year.
        Plan(controlling, K(1, 10), "2024-01-01", "2024-12-31", 5);
        ControlRequest request = Request(controlling, 0, {1, 10}, c.from, c.to);
        request.receivers[0] = kFund;
        request.receivers[1] = kArticle;
        const ControlRequest sums = Run(request);
        EXPECT_EQ(sums.periodStart, c.start);
        EXPECT_EQ(sums.periodEnd, c.end);
        // In the other cases the sum is 0, either because the period is shorter than the plan or
        // because there is none.
        EXPECT_EQ(sums.controllingSum, c.horizon == 104 && c.columns == 104 ? 5'000000 : 0);
    }
}

// 29 February 2024 is a Thursday: its week ends with the month.
TEST_F(ControlledBudget, EachPeriodCodeEndsThePeriodThatStartsOnTheDay) {
    constexpr uint16_t kFeb29 = 53750, kMar4 = 53754, kMar10 = 53760;
    struct Case {
        uint16_t day;
        int32_t code;
        uint16_t end;
    };
    // Code 100 ends on Sunday or at the end of the month, whichever comes first: Thursday 1
    // February gives the 4th, 29 February gives itself, and Monday 4 March gives the 10th. Codes
    // 101 to 104 end the month, quarter, half-year and year.
    const Case cases[] = {
        {kFeb29 - 28, 100, kFeb29 - 25},
        {kFeb29, 100, kFeb29},
        {kMar4, 100, kMar10},
        {kMar1, 101, kMar31},
        {kJan1, 102, kMar31},
        {kJan1, 103, kJun30},
        {kJan1, 104, kDec31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Call<decl::test_quilmar_control::f_PeriodEndByCode_>(c.day, c.code), c.end);
    }
}

}  // namespace
}  // namespace velta::test
