// The users' filter and query state of the detail windows in KshDetStt.
#include "tervane_fixture.h"
#include "velta/abi/fd.h"

namespace velta::test {
namespace {

// Every test here runs as user 9 on estimate 10 unless it changes the header. Those two numbers
// are therefore the first and third columns of the expected rows.
class FilterStateTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        Host().systemInfo().user = 9;
        State().header->rcd = 10;
    }
    // Sorting by type and document fixes the row order, so whole lists can be compared. The 9
    // passed to Rows is the number of selected columns and must change with the list.
    std::vector<std::string> StateRows() {
        return Rows(
            "SELECT DetStt_CdUsr, DetStt_TypDc, DetStt_DocRcd, DetStt_KEKVRcd, DetStt_KPKVRcd, DetStt_OrgRcd,"
            " DetStt_KDBRcd, DetStt_QueryID, DetStt_IsUser FROM KshDetStt ORDER BY DetStt_TypDc, DetStt_DocRcd",
            9);
    }
    void SetFilter(int32_t kekv, int32_t kpkv, int32_t org, int32_t kdb) {
        estimates::ModuleValues& values = *State().values;
        values.kekv = kekv;
        values.kpkv = kpkv;
        values.org = org;
        values.kdb = kdb;
    }
    // The values come in the order of SetFilter's parameters: KEKV, KPKV, organisation, KDB.
    std::vector<int32_t> Filter() {
        const estimates::ModuleValues& values = *State().values;
        return {values.kekv, values.kpkv, values.org, values.kdb};
    }
};

TEST_F(FilterStateTest, TheFirstLoadCreatesAZeroRowAndASavedFilterComesBack) {
    // Nonzero values go in first, so the zeros expected after the load prove that it overwrote the
    // filter and did not merely leave it alone.
    SetFilter(5, 6, 7, 8);
    Call<routines::f_LoadDetailFilter_>(1);
    EXPECT_EQ(Filter(), (std::vector<int32_t>{0, 0, 0, 0})) << "no row: every row is shown";
    EXPECT_EQ(StateRows(), std::vector<std::string>{"9|1|10|0|0|0|0|0|0"});

    SetFilter(12, 0, 17, 0);
    Call<routines::f_SaveDetailFilter_>(1);
    // The ones differ from all that was saved. A load that skipped a field, even one saved as
    // zero, would leave a 1 behind.
    SetFilter(1, 1, 1, 1);
    Call<routines::f_LoadDetailFilter_>(1);
    EXPECT_EQ(Filter(), (std::vector<int32_t>{12, 0, 17, 0}));
    EXPECT_EQ(StateRows(), std::vector<std::string>{"9|1|10|12|0|17|0|0|0"});

    // Another estimate has a row of its own.
    State().header->rcd = 11;
    Call<routines::f_LoadDetailFilter_>(1);
    EXPECT_EQ(Filter(), (std::vector<int32_t>{0, 0, 0, 0}));
    // The row of estimate 10 stays beside the new one of estimate 11.
    EXPECT_EQ(StateRows().size(), 2u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FilterStateTest, TheQueryStatesOfTypesOneAndFourAreTwoRowsOfDocumentZero) {
    int32_t gsQuery = 0, gsOwn = 0, hcQuery = 0, hcOwn = 0;
    MeroFD gsQueryField = DataField("gsQueryID", &gsQuery, kTypeInt32);
    MeroFD gsOwnField = DataField("gsIsUser", &gsOwn, kTypeInt32);
    MeroFD hcQueryField = DataField("hcQueryID", &hcQuery, kTypeInt32);
    MeroFD hcOwnField = DataField("hcIsUser", &hcOwn, kTypeInt32);

    // The other three variables are already zero, so this one alone shows that a first load resets
    // the caller's field.
    gsQuery = 4;
    Call<routines::f_LoadQueryState_>(1, &gsQueryField, &gsOwnField);
    Call<routines::f_LoadQueryState_>(4, &hcQueryField, &hcOwnField);
    EXPECT_EQ(gsQuery, 0);
    EXPECT_EQ(StateRows(), (std::vector<std::string>{"9|1|0|0|0|0|0|0|0", "9|4|0|0|0|0|0|0|0"}));

    gsQuery = 21;
    gsOwn = 1;
    hcQuery = 33;
    hcOwn = 0;
    Call<routines::f_SaveQueryState_>(1, &gsQueryField, &gsOwnField);
    Call<routines::f_SaveQueryState_>(4, &hcQueryField, &hcOwnField);
    // 7 is in neither saved pair, so 21, 1, 33 and 0 can only come from the two rows. It also
    // shows that type 1 and type 4 do not overwrite each other.
    gsQuery = gsOwn = hcQuery = hcOwn = 7;
    Call<routines::f_LoadQueryState_>(1, &gsQueryField, &gsOwnField);
    Call<routines::f_LoadQueryState_>(4, &hcQueryField, &hcOwnField);
    EXPECT_EQ((std::vector<int32_t>{gsQuery, gsOwn, hcQuery, hcOwn}), (std::vector<int32_t>{21, 1, 33, 0}));
    EXPECT_EQ(StateRows(), (std::vector<std::string>{"9|1|0|0|0|0|0|21|1", "9|4|0|0|0|0|0|33|0"}));
    EXPECT_TRUE(Boxes().empty());
}

// The annual estimate of the header's year and kind; its additional KEKV matters for the plan of use only.
TEST_F(FilterStateTest, TheAnnualEstimateComparesTheAdditionalKekvForThePlanOfUseOnly) {
    // Estimates 22 and 23 are decoys. Both carry the additional KEKV 6, but 22 has Detail 0 and 23
    // belongs to 2025, so neither may be answered for 2026.
    Database().Execute(
        "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Detail, Tervane_View, Tervane_Fond, Tervane_Bjt,"
        " Tervane_GlPlan, Tervane_OrPlan, Tervane_KEKVDop) VALUES"
        " (20, 2026, 1, 0, 1, 1, 0, 0, 5), (21, 2026, 1, 1, 1, 1, 0, 0, 5), (22, 2026, 0, 0, 1, 1, 0, 0, 6),"
        " (23, 2025, 1, 0, 1, 1, 0, 0, 6)");
    State().values->year = 2026;
    estimates::TervaneRecord& header = *State().header;
    header.fond = 1;
    header.bjt = 1;
    struct Case {
        int8_t view;
        int32_t kekvDop;
        int32_t annual;
    };
    // With view 0 and KEKV 6 the answer is still 20, although that row holds 5. With view 1 the
    // codes must agree: 5 finds 21, and 6 finds nothing and gives 0.
    for (const Case& c : {Case{0, 6, 20}, Case{0, 5, 20}, Case{1, 5, 21}, Case{1, 6, 0}}) {
        header.view = c.view;
        header.kekvDop = c.kekvDop;
        EXPECT_EQ(Call<routines::f_GetAnnualEstimate_>(), c.annual) << "view " << int{c.view} << ", KEKV " << c.kekvDop;
    }
    // No estimate of 2027 exists, so the answer is 0 and not the nearest year's record.
    State().values->year = 2027;
    header.view = 0;
    EXPECT_EQ(Call<routines::f_GetAnnualEstimate_>(), 0);
}

}  // namespace
}  // namespace velta::test
