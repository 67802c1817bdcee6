// Keltrin's module frame: its export list, its tables, its dictionaries and a clean start-up and
// shut-down.
#include <string>
#include <vector>

#include "core/linker.h"
#include "core/loader.h"
#include "keltrin_fixture.h"
#include "system/system_layer.h"

namespace velta::test {
namespace {

TEST_F(KeltrinTest, ListsItsFiftyEightExportsInOrderAndEachResolves) {
    StartKeltrin();
    const std::vector<std::string> expected = {
        "f_cmbAddItemRD_",   "f_cmbAddItemRDFin_", "f_GetDogISm_",        "FB_GetKEKVCd_",      "FB_GetKEKVNpp_",
        "FB_GetFirst_",      "f_Fb_GetNext_",      "f_Fb_GetFbDate_",     "f_Fb_GetKAgId_",     "f_Fb_GetFirstKEKV_",
        "f_Fb_GetNextKEKV_", "f_Fb_GetKEKVSm_",    "f_Fb_GetKEKVSmOpl_",  "f_Fb_GetUbID_",      "f_Ub_GetFirst_",
        "f_Ub_GetNext_",     "f_Ub_GetKAgId_",     "f_Ub_GetDcCd_",       "f_Ub_GetDcDate_",    "f_Ub_GetDcSm_",
        "f_Ub_GetDcTpCd_",   "f_Ub_GetDcId_",      "f_Ub_GetUbDate_",     "f_Ub_GetFirstKEKV_", "f_Ub_GetNextKEKV_",
        "f_Ub_GetKEKVSm_",   "f_Ub_GetKEKVCd_",    "f_Ub_GetKEKVNpp_",    "f_Ub_GetOther_",     "f_Ub_GetPredm_",
        "UB_Anl_First_",     "UB_Anl_Next_",       "UB_Anl_GetSm_",       "UB_Anl_SetSm_",      "FB_Anl_First_",
        "FB_Anl_Next_",      "FB_Anl_GetSm_",      "FB_Anl_SetSm_",       "f_UB_AddKEKV_",      "f_FB_AddKEKV_",
        "f_UB_GetGrpFlag_",  "f_UB_GetRegInfo_",   "f_FB_GetBnkDocInfo_", "f_Ub_GetRstNmr_",    "f_Fb_GetRstNmr_",
        "f_Fb_GetFbRegNum_", "f_Fb_GetFbRegDat_",  "f_Fb_Grp_GetSm_",     "f_Fb_Grp_GetFin_",   "f_Fb_Grp_GetBnk_",
        "f_RubKEKVGetInfo_", "f_RubKEKVGetSize_",  "f_RubKEKVDiction_",   "b_RubKEKVProc_",     "f_RfoSelectInfo_",
        "UB_IsMarkedId_",    "UB_IsMarkedIdR_",    "FB_IsMarkedIdF_"};
    // Checks the handwritten list itself, so a name dropped from it is reported as a wrong count
    // before the exports are compared.
    ASSERT_EQ(expected.size(), 58u);
    EXPECT_EQ(Host().linker().Exports("Keltrin"), expected);
    for (const std::string& name : expected) EXPECT_NE(Host().linker().Find("Keltrin", name), nullptr) << name;
}

TEST_F(KeltrinTest, OpensItsTablesInOrderAndUnloadsWithoutAnExitReport) {
    StartKeltrin();
    std::vector<std::string> open;
    // Tables are looked up by the path of the library that opened them, so this path must agree
    // with the module folder set in the fixture's Configure.
    for (TableDescr* table : Service().OpenTablesOf(BinaryDir() / "modules" / "Keltrin.so"))
        open.push_back(table->name);
    EXPECT_EQ(open, (std::vector<std::string>{"RubRec", "RubKEKV", "RubD2", "RubFKEK", "RubFin", "RfoGrp", "BnkDocR",
                                              "FDocSPay", "PrdDocUsr", "FinAnl", "TFinAnl", "tmKEKV", "TRubFKEK"}));
    // The open tables are read before this point, while the module is still loaded. Afterwards no
    // message box may have appeared, the notes must be exactly the load and the unload, and the
    // export list must be empty.
    Host().loader().Unload("Keltrin");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note),
              (std::vector<std::string>{"loaded Keltrin", "unloaded Keltrin"}));
    EXPECT_EQ(Host().linker().Exports("Keltrin"), std::vector<std::string>{});
}

TEST_F(KeltrinTest, LinksItsThreeDictionaries) {
    StartKeltrin();
    std::vector<std::string> linked;
    // The log holds other host calls as well, so only Keltrin's dictionary links are kept, in the
    // order they were made.
    for (const std::string& call : Calls())
        if (call.starts_with("env.LinkDictionary Keltrin")) linked.push_back(call);
    EXPECT_EQ(linked, (std::vector<std::string>{"env.LinkDictionary Keltrin _RUB_BAS 2",
                                                "env.LinkDictionary Keltrin _BAN_BAS 2",
                                                "env.LinkDictionary Keltrin _RUB_FUN 2"}));
    // A logged link does not prove that the entries can be reached, so a few names are also looked
    // up in the platform's dictionaries.
    for (const char* name : {"RubFin_RegNum", "BnkDoc_DocNmr", "UB_Anl_First"})
        EXPECT_NE(Host().platform().dictionaries().Find(name), nullptr) << name;
}

// A host stand-in of a procedure Keltrin exports.
int DogOpSumStandIn(int32_t operation, MeroFD*) { return operation == 7 ? 1 : 0; }

TEST_F(KeltrinTest, AStandInAnswersInPlaceOfTheLoadedExportOnlyAsAnOverride) {
    StartKeltrin();
    host::ProcedureTable& standIns = Host().linker().HostModule("Keltrin");
    EXPECT_EQ(Call<kel::f_GetDogISm_>(7, nullptr), 0);
    standIns.Replace<kel::f_GetDogISm_>(DogOpSumStandIn);
    EXPECT_EQ(Call<kel::f_GetDogISm_>(7, nullptr), 0);
    standIns.Override<kel::f_GetDogISm_>(DogOpSumStandIn);
    EXPECT_EQ(Call<kel::f_GetDogISm_>(7, nullptr), 1);
    standIns.Remove(kel::f_GetDogISm_::kName);
    EXPECT_EQ(Call<kel::f_GetDogISm_>(7, nullptr), 0);
}

using KeltrinDeathTest = KeltrinTest;

TEST_F(KeltrinDeathTest, AFailingWindowSystemIsReportedAndEndsTheProcess) {
    // The threadsafe style starts the test binary anew for the child process instead of continuing
    // from a fork of this one, so it must be set before EXPECT_EXIT. The load happens inside that
    // statement, and only the child ends, with code 1 and the expected message.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoadWithoutWindowSystem("Keltrin"), ::testing::ExitedWithCode(1), kWindowSystemFailure);
}

}  // namespace
}  // namespace velta::test
