// Command 1100: the sums other network levels entered for the site's organisations become the sums
// of the site's own lines.
#include "tervane_fixture.h"

namespace velta::test {
namespace {

// Site 63 with organisations 17 and 18; organisation 19 is site 52's. Level 70 entered lines of
// estimate 1 (and a change) for all three; the site has its own line for organisation 17 only.
class LevelSumsTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        State().values->myNetCd = 63;
        State().values->docRcd = 1;
        Database().Execute(
            "CREATE TABLE IF NOT EXISTS KshOrg (bookmark INTEGER PRIMARY KEY, KshOrg_Rcd INTEGER, KshOrg_KRK INTEGER);"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KRK) VALUES (17, 63), (18, 63), (19, 52);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_Sum1, KshDet_SumY, KshDet_SumI) VALUES"
            " (11, 1, 63, 40, 7, 17, 0, 1.00, 1.00, 1.00), (12, 1, 70, 40, 7, 17, 0, 10.00, 10.00, 10.00),"
            " (13, 1, 70, 40, 7, 18, 0, 5.00, 5.00, 5.00), (14, 1, 70, 40, 7, 19, 0, 99.00, 99.00, 99.00),"
            " (21, 2, 70, 40, 7, 17, 0, 7.00, 7.00, 7.00);"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_KshRcd, ChngDet_ChngRcd, ChngDet_KRK, ChngDet_KEKVRcd,"
            " ChngDet_KPKVRcd, ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_Sum1, ChngDet_SumY, ChngDet_SumI) VALUES"
            " (51, 1, 5, 70, 40, 7, 17, 0, 2.00, 2.00, 2.00)");
    }
};

TEST_F(LevelSumsTest, TheSitesLinesTakeTheOtherLevelsSumsOfItsOrganisations) {
    EXPECT_EQ(Call<routines::f_TakeOverLevelSums_>(), 1);
    EXPECT_EQ(
        Rows("SELECT KshDet_KshRcd, KshDet_KRK, KshDet_OrgRcd, KshDet_Sum1, KshDet_SumY, KshDet_SumI FROM KshDet"
             " ORDER BY 1, 2, 3",
             6),
        (std::vector<std::string>{"1|63|17|12.00|12.00|12.00", "1|63|18|5.00|5.00|5.00", "1|70|17|10.00|10.00|10.00",
                                  "1|70|18|5.00|5.00|5.00", "1|70|19|99.00|99.00|99.00", "2|70|17|7.00|7.00|7.00"}));
    // Taken again, the sums stay: the site's own lines are not counted.
    EXPECT_EQ(Call<routines::f_TakeOverLevelSums_>(), 1);
    EXPECT_EQ(Rows("SELECT KshDet_OrgRcd, KshDet_Sum1 FROM KshDet WHERE KshDet_KRK = 63 ORDER BY 1", 2),
              (std::vector<std::string>{"17|12.00", "18|5.00"}));
}

}  // namespace
}  // namespace velta::test
