// Annual sums of a monthly estimate from the annual estimate: grouped by aggregating KEKV, limited to
// the KEKV kinds the monthly estimate keeps, and written under each row's record lock.
#include "station2.h"
#include "tervane_fixture.h"

namespace velta::test {
namespace {

using storage::testing::Channel;
using storage::testing::ChildProcess;

constexpr int32_t kAnnual = 1;
constexpr int32_t kMonthly = 2;
constexpr int32_t kHeldRow = 204;  // the monthly row of KEKV 2270

const std::string kHeldElsewhere = "Блокировка | Запись таблицы KshDet занята другим пользователем";

class AnnualSumsTest : public TervaneTest {
protected:
    // Network code 63 (and another unit, 52). KEKV 2281 and 2282 aggregate to 2280; 2240, 2250, 2260
    // and 2270 aggregate to none; all are short KEKV (kind 0x02) but 4110, a credit KEKV (0x04 | 0x10).
    // The annual estimate 1 and the monthly estimate 2, kept by short KEKV only, both on KPKV 7 and
    // organisation 17.
    void Seed() {
        State().values->myNetCd = 63;
        Database().Execute(
            "INSERT INTO payek (PayEK_Rcd, PayEK_RcdSCRK, payek_cd, PayEK_TypPar) VALUES (80, 0, '2280', 2),"
            " (81, 80, '2281', 2), (82, 80, '2282', 2), (40, 0, '2240', 2), (50, 0, '2250', 2), (60, 0, '2260', 2),"
            " (70, 0, '2270', 2), (90, 0, '4110', 20);"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Detail, Tervane_SKEKV, Tervane_KKEKV, Tervane_NKEKV) VALUES"
            " (1, 1, 1, 1, 0), (2, 0, 1, 0, 0);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KRK, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_SumY, KshDet_Sum1) VALUES"
            " (101, 63, 1, 81, 7, 17, 300.00, 0), (102, 63, 1, 82, 7, 17, 150.50, 0), (103, 63, 1, 40, 7, 17, 80.00, "
            "0),"
            " (104, 63, 1, 90, 7, 17, 500.00, 0), (105, 63, 1, 50, 7, 17, 0, 0), (106, 63, 1, 60, 7, 17, 0, 0),"
            " (107, 63, 1, 70, 7, 17, 200.00, 0), (108, 52, 1, 40, 7, 17, 999.00, 0),"
            " (201, 63, 2, 40, 7, 17, 615.00, 10.00), (202, 63, 2, 90, 7, 17, 45.00, 0),"
            " (203, 63, 2, 50, 7, 17, 33.00, 0), (204, 63, 2, 70, 7, 17, 120.00, 0), (205, 52, 2, 40, 7, 17, 11.00, "
            "0)");
    }
    // The monthly estimate's rows: network code, KEKV, annual sum, January.
    std::vector<std::string> MonthlyRows() {
        return Rows(
            "SELECT KshDet_KRK, KshDet_KEKVRcd, KshDet_SumY, KshDet_Sum1 FROM KshDet WHERE KshDet_KshRcd = 2"
            " ORDER BY KshDet_KRK, KshDet_KEKVRcd",
            4);
    }
};

TEST_F(AnnualSumsTest, GroupsByAggregatingKekvForTheKindsKeptAndSkipsARowHeldElsewhere) {
    ChildProcess station2([config = Config("TestTervaneRoutines")](const Channel& parent) {
        return HoldRowAsStation2(config, parent, kHeldRow);
    });
    Start();
    Seed();
    station2.channel().Send(kSeeded);
    ASSERT_EQ(station2.channel().Receive(), kLocked);

    EXPECT_EQ(Call<routines::f_TransferAnnualSums_>(kAnnual, kMonthly), 1);
    EXPECT_EQ(MonthlyRows(), (std::vector<std::string>{
                                 "52|40|11.00|0.00",   // another spending unit's row is untouched
                                 "63|40|80.00|10.00",  // no aggregate: overwritten, months kept
                                 "63|50|0.00|0.00",    // a group of 0 sets the row to 0
                                 "63|70|120.00|0.00",  // held by station 2: keeps its annual sum
                                 "63|80|450.50|0.00",  // 2281 and 2282 together, a new row
                                 "63|90|0.00|0.00",    // a credit KEKV is not kept: 0
                             }));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kHeldElsewhere});
    EXPECT_EQ(Rows("SELECT KshDet_Rcd > 205 FROM KshDet WHERE KshDet_KEKVRcd = 80", 1), std::vector<std::string>{"1"});

    station2.channel().Send(kRelease);
    EXPECT_EQ(station2.Wait(), 0);
}

TEST_F(AnnualSumsTest, ClearingLeavesOtherUnitsAndCreditEstimatesTakeTheirKinds) {
    Start();
    Seed();
    Call<routines::f_ClearAnnualSums_>(kMonthly);
    EXPECT_EQ(MonthlyRows(), (std::vector<std::string>{"52|40|11.00|0.00", "63|40|0.00|10.00", "63|50|0.00|0.00",
                                                       "63|70|0.00|0.00", "63|90|0.00|0.00"}));

    // Kept by KEKV of credits only: the credit group alone takes part.
    Database().Execute("UPDATE Tervane SET Tervane_SKEKV = 0, Tervane_KKEKV = 1 WHERE Tervane_Rcd = 2");
    EXPECT_EQ(Call<routines::f_TransferAnnualSums_>(kAnnual, kMonthly), 1);
    EXPECT_EQ(MonthlyRows(), (std::vector<std::string>{"52|40|11.00|0.00", "63|40|0.00|10.00", "63|50|0.00|0.00",
                                                       "63|70|0.00|0.00", "63|90|500.00|0.00"}));
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace velta::test
