// Brasko's module frame: its export list and a clean start-up and shut-down.
#include <string>
#include <vector>

#include "brasko_fixture.h"
#include "core/linker.h"
#include "core/loader.h"

namespace velta::test {
namespace {

TEST_F(BraskoTest, ListsItsFourteenExportsInOrderAndEachResolves) {
    Start();
    // Vector equality compares positions too, so moving an export fails the test just as dropping
    // one does.
    const std::vector<std::string> expected = {
        "f_RubFinInsDoc_",    "f_RubFinEdtDoc_",    "f_RubFinDelDoc_",      "f_RubFinSelDoc_", "f_RubFinSelDocEx_",
        "f_CreateRubFinLnk_", "f_Fin_StdRes_Init_", "s_LoadBAcCargoFinOb_", "f_IsBnkInGrp_",   "f_UpdateRfoGrpEdit_",
        "f_LoadTRubFKEK_",    "f_ReloadRfoAnl_",    "f_SetBnkDocLst_",      "f_SaveFinPrwExt_"};
    EXPECT_EQ(Host().linker().Exports("Brasko"), expected);
    // This checks only that a name resolves to an address, not that its signature matches; a
    // missing name is reported and the loop goes on.
    for (const std::string& name : expected) EXPECT_NE(Host().linker().Find("Brasko", name), nullptr) << name;
}

TEST_F(BraskoTest, UnloadsWithoutAnExitReport) {
    Start();
    Host().loader().Unload("Brasko");
    EXPECT_TRUE(Boxes().empty());
    // The exact list also requires that Keltrin, loaded after Brasko, gets no unload note when
    // Brasko goes.
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note),
              (std::vector<std::string>{"loaded Brasko", "loaded Keltrin", "unloaded Brasko"}));
    EXPECT_EQ(Host().linker().Exports("Brasko"), std::vector<std::string>{});
}

}  // namespace
}  // namespace velta::test
