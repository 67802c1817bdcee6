// Command 16 of the estimate-detail window: a main or initial monthly plan takes its annual sums
// from the annual estimate when the site keeps annual estimates; otherwise the lines' annual sums
// and month totals follow their months.
#include "tervane_fixture.h"

namespace velta::test {
namespace {

// Runs the sum control on a small set of estimates and compares the stored sums and message boxes
// with what is expected. SetUp fills the tables and the header in memory, the detail setting then
// chooses between the two ways of correcting, and Control runs the routine and counts the
// refreshes. Sums reads lines and change lines back together, so a test also sees rows that should
// have stayed as they were.
constexpr int32_t kMonthly = 2;

// The annual estimate 1 and the monthly main plan 2 of 2026 (general fund, budget 1, view 0), both on
// KEKV 40 of network code 63; estimate 3 is another one.
class SumControlTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        State().values->year = 2026;
        State().values->myNetCd = 63;
        State().values->docRcd = kMonthly;
        Database().Execute(
            "INSERT INTO payek (PayEK_Rcd, PayEK_RcdSCRK, payek_cd, PayEK_TypPar) VALUES (40, 0, '2240', 2);"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Detail, Tervane_View, Tervane_Fond, Tervane_Bjt,"
            " Tervane_GlPlan, Tervane_OrPlan, Tervane_SKEKV) VALUES (1, 2026, 1, 0, 0, 1, 1, 0, 1),"
            " (2, 2026, 0, 0, 0, 1, 1, 0, 1), (3, 2026, 0, 0, 0, 1, 0, 0, 1);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KRK, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_Sum1, KshDet_Sum2, KshDet_SumY, KshDet_SumI) VALUES"
            " (101, 63, 1, 40, 7, 17, 0, 0, 0, 15.00, 0), (201, 63, 2, 40, 7, 17, 0, 10.00, 5.00, 99.00, 0),"
            " (301, 63, 3, 40, 7, 17, 0, 10.00, 5.00, 99.00, 0);"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_KshRcd, ChngDet_ChngRcd, ChngDet_Sum1, ChngDet_SumY,"
            " ChngDet_SumI) VALUES (51, 2, 5, 3.00, 0, 0), (52, 3, 6, 3.00, 0, 0)");
        // The control works on the header in memory as well as on the tables, so these fields must
        // agree with row 2 of Tervane inserted above.
        estimates::TervaneRecord& h = *State().header;
        h = {};
        h.rcd = kMonthly;
        h.year = 2026;
        h.bjt = 1;
        h.glPlan = 1;
        h.sKekv = 1;
    }
    void SetDetailSetting(int value) { SetFirmSetting("sUnoOp_DatSmR", value); }
    // Annual sum and month total of each line and change line: "record|year|total".
    std::vector<std::string> Sums() {
        std::vector<std::string> rows = Rows("SELECT KshDet_Rcd, KshDet_SumY, KshDet_SumI FROM KshDet ORDER BY 1", 3);
        for (const std::string& row :
             Rows("SELECT ChngDet_Rcd, ChngDet_SumY, ChngDet_SumI FROM KshChngDet ORDER BY 1", 3))
            rows.push_back(row);
        return rows;
    }
    // The counter starts at 0 for each call, because the exported routine only adds to it.
    int32_t Control(uint8_t saved) {
        int32_t refreshes = 0;
        Call<routines::f_ControlEstimateSums_>(saved, &refreshes);
        return refreshes;
    }
};

const std::vector<std::string> kUntouched = {"101|15.00|0.00", "201|99.00|0.00", "301|99.00|0.00", "51|0.00|0.00",
                                             "52|0.00|0.00"};

TEST_F(SumControlTest, WithAnnualEstimatesAMainOrInitialMonthlyPlanTakesItsAnnualSums) {
    SetDetailSetting(1);
    struct Case {
        const char* name;
        const char* rows;  // run before the control
        int8_t mainPlan;
        std::vector<std::string> boxes;
        std::vector<std::string> sums;
    } const cases[] = {
        {"not a main plan",
         "",
         0,
         {"Внимание! | Контроль проводится только для Главного или Первоначального плана!"},
         kUntouched},
        {"no annual estimate",
         "UPDATE Tervane SET Tervane_Bjt = 2 WHERE Tervane_Rcd = 1",
         1,
         {"Внимание! |  Отсутствует годовая смета."},
         {"101|15.00|0.00", "201|99.00|15.00", "301|99.00|0.00", "51|0.00|0.00", "52|0.00|0.00"}},
        {"months equal to the annual sum",
         "UPDATE Tervane SET Tervane_Bjt = 1",
         1,
         {"Внимание! | Cуммы месячного плана равны суммам годовой сметы."},
         {"101|15.00|0.00", "201|15.00|15.00", "301|99.00|0.00", "51|0.00|0.00", "52|0.00|0.00"}},
        {"months unequal to the annual sum",
         "UPDATE KshDet SET KshDet_SumY = 40.00 WHERE KshDet_Rcd = 101",
         1,
         {},
         {"101|40.00|0.00", "201|40.00|15.00", "301|99.00|0.00", "51|0.00|0.00", "52|0.00|0.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's own statement runs first, then the totals and the wrong 99.00 are put back,
        // so that each case starts from uncorrected lines.
        Database().Execute(std::string(c.rows) +
                           ";UPDATE KshDet SET KshDet_SumI = 0; UPDATE KshDet SET"
                           " KshDet_SumY = 99.00 WHERE KshDet_Rcd IN (201, 301)");
        State().header->glPlan = c.mainPlan;
        State().header->bjt = 1;
        // Boxes pile up over the cases, so only those shown after this point are compared.
        const size_t shown = BoxTexts().size();
        Control(1);
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
        EXPECT_EQ(Sums(), c.sums);
    }
}

TEST_F(SumControlTest, WithoutAnnualEstimatesTheEstimatesLinesFollowTheirMonths) {
    SetDetailSetting(0);
    EXPECT_EQ(Control(0), 0);  // the user kept the changes unsaved: nothing is corrected
    EXPECT_EQ(Sums(), kUntouched);
    EXPECT_EQ(Control(1), 2);
    EXPECT_EQ(Sums(), (std::vector<std::string>{"101|15.00|0.00", "201|15.00|15.00", "301|99.00|0.00", "51|3.00|3.00",
                                                "52|0.00|0.00"}));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace velta::test
