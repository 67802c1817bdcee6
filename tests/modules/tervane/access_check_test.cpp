// The change right on an organisation's rows, by the organisation's group.
#include "core/linker.h"
#include "tervane_fixture.h"
#include "velta/abi/procs/holven.h"

namespace velta::test {
namespace {

// HOLVEN's group rights as a recording double: group 7 gives the user 15, group 8 only the view (2).
std::vector<std::string> g_asked;
// Has to keep the parameter list of the routine it replaces. It logs the process, user and group
// of each call, so the test sees both whether the rights were asked for and for whom.
int GroupFlags(int process, void*, uint32_t user, int32_t group, uint32_t* flags) {
    g_asked.push_back(std::to_string(process) + "/" + std::to_string(user) + "/" + std::to_string(group));
    *flags = group == 7 ? 15 : 2;
    return 1;
}

class AccessCheckTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        // The log is a global that outlives a single test, so it is emptied before each one.
        g_asked.clear();
        Host().linker().HostModule("HOLVEN").Replace<decl::holven::s_GetAccessGOAdvFlg_>(GroupFlags);
        // Organisation 17 has group 0, 18 has group 7 and 19 has group 8. For group 0 the rights
        // are not asked for at all, and the change is allowed.
        Database().Execute(
            "CREATE TABLE IF NOT EXISTS KshOrg (bookmark INTEGER PRIMARY KEY, KshOrg_Rcd INTEGER, KshOrg_GrpRcd "
            "INTEGER);"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_GrpRcd) VALUES (17, 0), (18, 7), (19, 8)");
    }
};

TEST_F(AccessCheckTest, OnlyAGroupWithoutTheChangeRightRefuses) {
    const uint32_t user = Host().systemInfo().user;
    struct Case {
        int32_t organisation;
        uint8_t refused;
        std::vector<std::string> asked;
        std::vector<std::string> boxes;
    } const cases[] = {
        {17, 0, {}, {}},
        {18, 0, {"30/" + std::to_string(user) + "/7"}, {}},
        {19, 1, {"30/" + std::to_string(user) + "/8"}, {"Доступ к данным | У вас нет прав на изменение этой записи."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.organisation);
        g_asked.clear();
        // Boxes pile up over the cases, so the count before the call marks where this case's own
        // boxes begin.
        const size_t shown = BoxTexts().size();
        EXPECT_EQ(Call<routines::f_AccCompare_>(c.organisation), c.refused);
        EXPECT_EQ(g_asked, c.asked);
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
    }
}

}  // namespace
}  // namespace velta::test
