// The four settings come from the site's parameters in multi-site mode and from the firm's
// otherwise, with no fallback between them; a missing row reads as 0.
#include "tervane_fixture.h"

namespace velta::test {
namespace {

constexpr const char* kSettingIds[] = {"sUnoOp_DatSmR", "sUnoOp_ContrSm", "sUnoOp_NoProv", "sUnoOpStOnD"};

struct SettingsCase {
    uint32_t multiSite;
    bool siteRow;  // the site's row of each setting holds 2
    bool firmRow;  // the firm's row holds 1
    uint8_t detailKind, checkLim, checkSumY, checkStrOnDir;
};

const SettingsCase kCases[] = {
    {1, true, true, 2, 0, 0, 1},   {1, true, false, 2, 0, 0, 1},  {1, false, true, 0, 1, 1, 0},
    {1, false, false, 0, 1, 1, 0}, {0, true, true, 1, 0, 0, 1},   {0, false, true, 1, 0, 0, 1},
    {0, true, false, 0, 1, 1, 0},  {0, false, false, 0, 1, 1, 0},
};

TEST_F(TervaneTest, SettingsReadTheSiteOrTheFirmTableOnly) {
    Start();
    Host().systemInfo().site = 3;
    // Another site's rows are never this site's.
    for (const char* id : kSettingIds)
        Database().Execute(std::string("INSERT INTO SteParm (SteParm_Id, SteParm_Val, Dalpin_Rcd) VALUES ('") + id +
                           "', '3', 4)");
    for (const SettingsCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "multi-site " << c.multiSite << ", site row " << c.siteRow << ", firm row "
                                        << c.firmRow);
        Database().Execute("DELETE FROM SteParm WHERE Dalpin_Rcd = 3; DELETE FROM CrtParm");
        for (const char* id : kSettingIds) {
            if (c.siteRow)
                Database().Execute(std::string("INSERT INTO SteParm (SteParm_Id, SteParm_Val, Dalpin_Rcd) VALUES ('") +
                                   id + "', '2', 3)");
            if (c.firmRow)
                Database().Execute(std::string("INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('") + id +
                                   "', '1')");
        }
        Host().systemInfo().multiSite = c.multiSite;
        EXPECT_EQ(Call<routines::f_Setting_>(0), c.detailKind);
        EXPECT_EQ(Call<routines::f_Setting_>(1), c.checkLim);
        EXPECT_EQ(Call<routines::f_Setting_>(2), c.checkSumY);
        EXPECT_EQ(Call<routines::f_Setting_>(3), c.checkStrOnDir);
    }
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace velta::test
