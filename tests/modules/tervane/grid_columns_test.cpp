// The detail grids' column layout by the estimate's kind and codes, and one row of a document list
// refreshed.
#include "tervane_fixture.h"

namespace velta::test {
namespace {

// One set of inputs and the exact layout text expected for it. The view here goes into the module
// values' last, not into the header's own view field.
struct LayoutCase {
    const char* name;
    int32_t kind;
    int8_t annual;
    int8_t noKekv;
    int8_t kdb;
    uint8_t view;
    const char* shown;
};

class GridColumnsTest : public TervaneTest {};

TEST_F(GridColumnsTest, ShowsTheColumnGroupsOfTheEstimatesKindAndFixesTheKeyColumnsShown) {
    // Neighbouring cases mostly differ in one input, so a failure points at its cause. Dropping
    // both KEKV and KDB removes E and D and lowers the fixed columns from 11 to 7.
    const LayoutCase cases[] = {
        {"annual estimate grid", 25, 1, 0, 1, 0, "Y E D fixed=11"},
        {"monthly estimate grid", 25, 0, 0, 1, 0, "M Y I E D fixed=11"},
        {"annual change grid", 26, 1, 0, 1, 0, "Y CY E D fixed=11"},
        {"monthly change grid", 26, 0, 0, 1, 0, "M I C CI E D fixed=11"},
        {"without KEKV and KDB", 25, 0, 1, 0, 0, "M Y I fixed=7"},
        {"view from the fund manager", 25, 1, 0, 1, 2, "Y E D fixed=11"},
    };
    Start();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        State().header->detail = c.annual;
        State().header->noKekv = c.noKekv;
        State().header->kdb = c.kdb;
        State().header->fond = 0;
        State().values->last = c.view;
        // The recorded calls pile up over the loop. The search starts at this count, so a
        // ShowControl from an earlier case cannot be taken for this one's.
        const size_t before = Calls().size();
        EXPECT_EQ(std::string(Call<routines::f_LayOutDetailGrid_>(c.kind)), c.shown);
        const std::vector<std::string> calls = Calls();
        const bool gridHidden = std::find(calls.begin() + static_cast<ptrdiff_t>(before), calls.end(),
                                          "window.ShowControl(0x9000001, 0)") != calls.end();
        // View 2 gives the same column text as the first case, so hiding the control is what tells
        // the two apart.
        EXPECT_EQ(gridHidden, c.view == 2);
    }
}

TEST_F(GridColumnsTest, RefreshingTheRowOfADeletedDocumentRemovesItFromTheList) {
    Start();
    Database().Execute("INSERT INTO Tervane (Tervane_Rcd) VALUES (1), (2), (3)");
    // 9 is not among the inserted records, and the list still comes back with all three rows.
    EXPECT_EQ(std::string(Call<routines::f_RefreshEstimateRow_>(9)), "1,2,3");
    Database().Execute("DELETE FROM Tervane WHERE Tervane_Rcd = 2");
    EXPECT_EQ(std::string(Call<routines::f_RefreshEstimateRow_>(2)), "1,3");
}

}  // namespace
}  // namespace velta::test
