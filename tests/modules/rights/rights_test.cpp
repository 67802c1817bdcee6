// HOLVEN's and LANTEM's rights as the host's tables give them: a user without rows holds every
// right; the rows of the user, or of a role the user holds in the firm, give their rights and no
// other user's do.
#include <string>
#include <vector>

#include "host_fixture.h"
#include "storage/catalogue.h"
#include "storage/schema_files.h"
#include "tables/base_service.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/lantem.h"

namespace velta::test {
namespace {

namespace holven = decl::holven;
namespace lantem = decl::lantem;

constexpr uint32_t kEveryRight = 0xFFFFFFFF;
constexpr uint32_t kUser = 1;

class RightsTest : public HostTest {
protected:
    void SetUp() override {
        StartHost();
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
    }
    storage::Connection& Database() { return Host().tables().Catalogue().WorkConnection(); }

    // The answer and flags of each of HOLVEN's calls, and LANTEM's refused actions on object 5.
    std::string Rights() {
        uint32_t group = 0;
        const int visible =
            Call<holven::s_GetAccessGOAdvFlg_>(30, static_cast<void*>(nullptr), kUser, int32_t{3}, &group);
        uint32_t object = 0;
        const uint32_t restricted =
            Call<holven::f_GetAccessObjectAdv_>(6, 30, static_cast<void*>(nullptr), kUser, int32_t{0}, &object);
        return std::to_string(visible) + "/" + std::to_string(group) + " " + std::to_string(restricted) + "/" +
               std::to_string(object) + " " + std::to_string(Call<lantem::s_GetAccOuAct_>(int16_t{5}));
    }
};

TEST_F(RightsTest, RowsOfTheUserOrTheUsersRoleGiveTheRightsAndNoneGiveEvery) {
    const std::string every = "1/" + std::to_string(kEveryRight) + " 0/" + std::to_string(kEveryRight) + " 0";
    const struct Case {
        const char* name;
        const char* rows;
        std::string rights;
    } cases[] = {
        {"no rows", "", every},
        {"the user's rows",
         "INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_Role, UsrOu_CdUsr, UsrDoc_Rt) VALUES (3, 30, 0, 1, 2);"
         "INSERT INTO UserOuObj (UsrObj_Type, UsrObj_Bp, UsrOu_Role, UsrOu_CdUsr, UsrObj_Rt) VALUES (6, 30, 0, 1, 4);"
         "INSERT INTO UserOuAct (UsrAct_Ou, UsrOu_Role, UsrOu_CdUsr, UsrAct_Deny) VALUES (5, 0, 1, 1)",
         "1/2 1/4 1"},
        {"a role's rows",
         "INSERT INTO UserToRole (User_Rcd, UserRole_Rcd, UserRole_Firm) VALUES (1, 70, 1);"
         "INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_Role, UsrOu_CdUsr, UsrDoc_Rt) VALUES (3, 30, 1, 70, "
         "1);"
         "INSERT INTO UserOuObj (UsrObj_Type, UsrObj_Bp, UsrOu_Role, UsrOu_CdUsr, UsrObj_Rt) VALUES (6, 30, 1, 70, 1);"
         "INSERT INTO UserOuAct (UsrAct_Ou, UsrOu_Role, UsrOu_CdUsr, UsrAct_Deny) VALUES (5, 1, 70, 6)",
         "1/1 1/1 6"},
        // Rows under the process for another group only: the group is closed to the user.
        {"another group's row",
         "INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_Role, UsrOu_CdUsr, UsrDoc_Rt) VALUES (4, 30, 0, 1, 7)",
         "0/0 0/" + std::to_string(kEveryRight) + " 0"},
        {"another user's rows",
         "INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_Role, UsrOu_CdUsr, UsrDoc_Rt) VALUES (3, 30, 0, 2, 2);"
         "INSERT INTO UserOuObj (UsrObj_Type, UsrObj_Bp, UsrOu_Role, UsrOu_CdUsr, UsrObj_Rt) VALUES (6, 30, 0, 2, 4);"
         "INSERT INTO UserOuAct (UsrAct_Ou, UsrOu_Role, UsrOu_CdUsr, UsrAct_Deny) VALUES (5, 0, 2, 1)",
         every},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (*c.rows != '\0') Database().Execute(c.rows);
        EXPECT_EQ(Rights(), c.rights);
    }
}

// A store that cannot be read grants nothing: no group, an access object without rights, every action
// refused, each fault noted; the user is told once while the reads fail, and again after one went well.
TEST_F(RightsTest, AFaultOfTheStoreGrantsNoRightAndIsToldOnce) {
    const std::vector<std::string> told = {
        "Права доступа | Не удалось прочитать права доступа. Команды, требующие прав, недоступны."};
    Database().Execute("ALTER TABLE UserOuAct RENAME TO KeptAct");
    EXPECT_EQ(Call<lantem::s_GetAccOuAct_>(int16_t{5}), kEveryRight);
    Database().Execute("ALTER TABLE KeptAct RENAME TO UserOuAct");
    EXPECT_EQ(Call<lantem::s_GetAccOuAct_>(int16_t{5}), 0U);
    EXPECT_EQ(BoxTexts(), told);

    Host().transcript().Clear();
    Database().Execute("DROP TABLE UserOuDoc; DROP TABLE UserOuObj; DROP TABLE UserOuAct");
    EXPECT_EQ(Rights(), "0/0 1/0 " + std::to_string(kEveryRight));
    EXPECT_EQ(Rights(), "0/0 1/0 " + std::to_string(kEveryRight));
    for (const char* procedure :
         {"HOLVEN s_GetAccessGOAdvFlg_: ", "HOLVEN f_GetAccessObjectAdv_: ", "LANTEM s_GetAccOuAct_: "})
        EXPECT_NE(Host().transcript().Render().find(procedure), std::string::npos) << procedure;
    EXPECT_EQ(BoxTexts(), told);
}

}  // namespace
}  // namespace velta::test
